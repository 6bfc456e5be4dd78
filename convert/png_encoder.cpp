#include "convert/png_encoder.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <stdexcept>

#include "convert/file_io.h"

namespace convert {
namespace {

void PutU32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
}

void PutChunk(std::string& out, const char (&type)[5], std::string_view data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const size_t type_at = out.size();
  out.append(type, 4);
  out.append(data);
  const auto* crc_from = reinterpret_cast<const Bytef*>(out.data() + type_at);
  PutU32(out, static_cast<uint32_t>(crc32(0, crc_from, static_cast<uInt>(data.size() + 4))));
}

std::string Header(int width, int height, int bit_depth, int colour_type) {
  std::string ihdr;
  PutU32(ihdr, static_cast<uint32_t>(width));
  PutU32(ihdr, static_cast<uint32_t>(height));
  ihdr += static_cast<char>(bit_depth);
  ihdr += static_cast<char>(colour_type);
  ihdr.append(3, '\0');  // deflate, adaptive filtering, no interlace
  std::string out = "\x89PNG\r\n\x1a\n";
  PutChunk(out, "IHDR", ihdr);
  return out;
}

constexpr int kBusyLevel = 2;
constexpr int kPlainLevel = 6;
constexpr size_t kBusyShare = 8;  // deflated above raw / 8: a busy picture

std::string DeflateAt(const std::string& raw, int level) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                level) != Z_OK) {
    throw std::runtime_error("out of memory");
  }
  out.resize(size);
  return out;
}

std::string Deflate(const std::string& raw, int level) {
  if (level != PngSettings::kAutomatic) return DeflateAt(raw, level);
  std::string busy = DeflateAt(raw, kBusyLevel);
  if (busy.size() > raw.size() / kBusyShare) return busy;
  return DeflateAt(raw, kPlainLevel);
}

std::string Finish(std::string out, const std::string& raw, int level) {
  PutChunk(out, "IDAT", Deflate(raw, level));
  PutChunk(out, "IEND", "");
  return out;
}

inline int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// The filter's prediction of a byte from the one to its left (a), above (b)
// and above left (c).
inline int Predict(RowFilter filter, int a, int b, int c) {
  switch (filter) {
    case RowFilter::kSub:
      return a;
    case RowFilter::kUp:
      return b;
    case RowFilter::kAverage:
      return (a + b) / 2;
    case RowFilter::kPaeth:
      return Paeth(a, b, c);
    default:
      return 0;
  }
}

// `row` filtered with `filter` into `to`, after the filter's type byte.
template <RowFilter kFilter>
void FilterRowWith(const uint8_t* row, const uint8_t* above, size_t bytes, size_t bpp,
                   uint8_t* to) {
  to[0] = static_cast<uint8_t>(kFilter);
  for (size_t i = 0; i < bytes; ++i) {
    const int a = i >= bpp ? row[i - bpp] : 0;
    const int b = above != nullptr ? above[i] : 0;
    const int c = above != nullptr && i >= bpp ? above[i - bpp] : 0;
    to[i + 1] = static_cast<uint8_t>(row[i] - Predict(kFilter, a, b, c));
  }
}

void FilterRow(RowFilter filter, const uint8_t* row, const uint8_t* above, size_t bytes, size_t bpp,
               uint8_t* to) {
  switch (filter) {
    case RowFilter::kSub:
      return FilterRowWith<RowFilter::kSub>(row, above, bytes, bpp, to);
    case RowFilter::kUp:
      return FilterRowWith<RowFilter::kUp>(row, above, bytes, bpp, to);
    case RowFilter::kAverage:
      return FilterRowWith<RowFilter::kAverage>(row, above, bytes, bpp, to);
    case RowFilter::kPaeth:
      return FilterRowWith<RowFilter::kPaeth>(row, above, bytes, bpp, to);
    default:
      return FilterRowWith<RowFilter::kNone>(row, above, bytes, bpp, to);
  }
}

// Appends `row` filtered with the filter whose bytes sum smallest as signed
// values, the usual heuristic for photographic rows, or with `filter` when
// it is one. `filtered` is scratch space, kept between rows.
void AppendFilteredRow(std::string& raw, const uint8_t* row, const uint8_t* above, size_t bytes,
                       size_t bpp, RowFilter filter, std::array<std::string, 5>& filtered) {
  if (filter != RowFilter::kSmallestSum) {
    const size_t at = raw.size();
    raw.resize(at + bytes + 1);
    FilterRow(filter, row, above, bytes, bpp, reinterpret_cast<uint8_t*>(raw.data() + at));
    return;
  }
  std::array<long, 5> cost{};
  for (int f = 0; f < 5; ++f) {
    filtered[f].resize(bytes + 1);
    auto* to = reinterpret_cast<uint8_t*>(filtered[f].data());
    FilterRow(static_cast<RowFilter>(f), row, above, bytes, bpp, to);
    for (size_t i = 1; i <= bytes; ++i) cost[f] += to[i] < 128 ? to[i] : 256 - to[i];
  }
  int best = 0;
  for (int f = 1; f < 5; ++f) {
    if (cost[f] < cost[best]) best = f;
  }
  raw += filtered[best];
}

void CheckSize(int width, int height, size_t bytes, size_t bytes_per_pixel) {
  if (width <= 0 || height <= 0 || bytes != static_cast<size_t>(width) * height * bytes_per_pixel) {
    throw std::invalid_argument("the picture is empty or inconsistent");
  }
}

}  // namespace

std::string EncodePng(const IndexedImage& image, const PngSettings& settings) {
  CheckSize(image.width, image.height, image.pixels.size(), 1);
  std::string out = Header(image.width, image.height, 4, 3);
  std::string plte;
  for (const uint32_t rgb : image.palette) {
    plte += static_cast<char>(rgb >> 16);
    plte += static_cast<char>(rgb >> 8);
    plte += static_cast<char>(rgb);
  }
  PutChunk(out, "PLTE", plte);

  const size_t row_bytes = (static_cast<size_t>(image.width) + 1) / 2;
  std::string packed(row_bytes, '\0');
  std::string raw;
  raw.reserve((row_bytes + 1) * image.height);
  const uint8_t* above = nullptr;
  std::string previous;
  std::array<std::string, 5> scratch;
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* in = image.pixels.data() + static_cast<size_t>(y) * image.width;
    for (size_t i = 0; i < row_bytes; ++i) {
      const int left = in[2 * i] & 15;
      const int right = 2 * i + 1 < static_cast<size_t>(image.width) ? in[2 * i + 1] & 15 : 0;
      packed[i] = static_cast<char>(left << 4 | right);
    }
    const auto* row = reinterpret_cast<const uint8_t*>(packed.data());
    if (settings.filter_none) {
      raw += '\0';
      raw += packed;
    } else {
      AppendFilteredRow(raw, row, above, row_bytes, 1, RowFilter::kSmallestSum, scratch);
      previous = packed;
      above = reinterpret_cast<const uint8_t*>(previous.data());
    }
  }
  return Finish(std::move(out), raw, settings.zlib_level);
}

std::string EncodePng(const RgbImage& image, const RgbPngSettings& settings) {
  CheckSize(image.width, image.height, image.rgb.size(), 3);
  const size_t row_bytes = static_cast<size_t>(image.width) * 3;
  std::string raw;
  raw.reserve((row_bytes + 1) * image.height);
  std::array<std::string, 5> scratch;
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = image.rgb.data() + y * row_bytes;
    AppendFilteredRow(raw, row, y > 0 ? row - row_bytes : nullptr, row_bytes, 3, settings.filter,
                      scratch);
  }
  return Finish(Header(image.width, image.height, 8, 2), raw, settings.zlib_level);
}

void WritePng(const IndexedImage& image, const std::filesystem::path& file) {
  ReplaceFile(file, EncodePng(image));
}

void WritePng(const RgbImage& image, const std::filesystem::path& file) {
  ReplaceFile(file, EncodePng(image));
}

}  // namespace convert
