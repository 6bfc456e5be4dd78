#include "convert/png_encoder.h"

#include <libdeflate.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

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
  PutU32(out, libdeflate_crc32(0, out.data() + type_at, data.size() + 4));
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

// The thread's compressor of each level, kept: one of the higher levels
// holds half a megabyte of tables, whose pages a fresh one faults in again.
libdeflate_compressor& Compressor(int level) {
  struct Free {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
  };
  thread_local std::array<std::unique_ptr<libdeflate_compressor, Free>, 13> compressors;
  if (level < 1 || level > 12) throw std::invalid_argument("no such compression level");
  auto& compressor = compressors[static_cast<size_t>(level)];
  if (!compressor) compressor.reset(libdeflate_alloc_compressor(level));
  if (!compressor) throw std::bad_alloc();
  return *compressor;
}

std::string DeflateAt(const std::string& raw, int level) {
  libdeflate_compressor& compressor = Compressor(level);
  std::string out(libdeflate_zlib_compress_bound(&compressor, raw.size()), '\0');
  const size_t size =
      libdeflate_zlib_compress(&compressor, raw.data(), raw.size(), out.data(), out.size());
  if (size == 0) throw std::runtime_error("the picture could not be compressed");
  out.resize(size);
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

// A picture's rows as the PNG stores them before filtering: `row_bytes`
// bytes each, pixels of `bpp` bytes as the filters see them (1 for packed
// indices).
struct PackedRows {
  std::string bytes;
  size_t row_bytes = 0;
  size_t bpp = 1;
  int height = 0;
};

std::string Filtered(const PackedRows& rows, RowFilter filter) {
  std::string raw;
  raw.reserve((rows.row_bytes + 1) * static_cast<size_t>(rows.height));
  if (filter == RowFilter::kNone) {
    for (int y = 0; y < rows.height; ++y) {
      raw += '\0';
      raw.append(rows.bytes, static_cast<size_t>(y) * rows.row_bytes, rows.row_bytes);
    }
    return raw;
  }
  std::array<std::string, 5> scratch;
  const auto* bytes = reinterpret_cast<const uint8_t*>(rows.bytes.data());
  for (int y = 0; y < rows.height; ++y) {
    const uint8_t* row = bytes + static_cast<size_t>(y) * rows.row_bytes;
    AppendFilteredRow(raw, row, y > 0 ? row - rows.row_bytes : nullptr, rows.row_bytes, rows.bpp,
                      filter, scratch);
  }
  return raw;
}

enum class Pixels { kIndices, kRgb };

// The smallest of the automatic choice's tries (png_encoder.h).
constexpr int kPaletteLevel = 7;
constexpr int kSmallLevel = 9;
constexpr int kRgbLevel = 6;
constexpr int kRgbSmallLevel = 8;
constexpr size_t kBusyShare = 8;    // deflated above raw / 8: a busy picture
constexpr size_t kSmallShare = 32;  // at most raw / 32: a small one, cheap to try again

std::string Compressed(const PackedRows& rows, Pixels pixels, const PngSettings& settings) {
  if (settings.level != PngSettings::kAutomatic) {
    return DeflateAt(Filtered(rows, settings.filter), settings.level);
  }
  const size_t raw_bytes = (rows.row_bytes + 1) * static_cast<size_t>(rows.height);
  std::string best;
  const auto keep = [&best](std::string tried) {
    if (best.empty() || tried.size() < best.size()) best = std::move(tried);
  };
  if (pixels == Pixels::kRgb) {
    keep(DeflateAt(Filtered(rows, RowFilter::kNone), kRgbLevel));
    keep(DeflateAt(Filtered(rows, RowFilter::kPaeth), kRgbLevel));
    if (best.size() <= raw_bytes / kSmallShare) {
      keep(DeflateAt(Filtered(rows, RowFilter::kUp), kRgbSmallLevel));
    }
    return best;
  }
  const std::string plain = Filtered(rows, RowFilter::kNone);
  keep(DeflateAt(plain, kPaletteLevel));
  if (best.size() > raw_bytes / kBusyShare) return best;
  if (best.size() > raw_bytes / kSmallShare) {
    keep(DeflateAt(Filtered(rows, RowFilter::kSub), kPaletteLevel));
    return best;
  }
  keep(DeflateAt(plain, kSmallLevel));
  keep(DeflateAt(Filtered(rows, RowFilter::kUp), kSmallLevel));
  return best;
}

// Indices of kBits bits, packed into bytes from the high bits.
template <int kBits>
void PackRow(const uint8_t* in, size_t width, size_t row_bytes, char* to) {
  constexpr size_t kPerByte = 8 / kBits;
  constexpr unsigned kMask = (1u << kBits) - 1;
  const size_t whole = width / kPerByte;
  for (size_t i = 0; i < whole; ++i) {
    unsigned byte = 0;
    for (size_t k = 0; k < kPerByte; ++k) byte = byte << kBits | (in[i * kPerByte + k] & kMask);
    to[i] = static_cast<char>(byte);
  }
  if (whole < row_bytes) {  // the last pixels, padded with zero bits
    unsigned byte = 0;
    for (size_t k = 0; k < kPerByte; ++k) {
      const size_t x = whole * kPerByte + k;
      byte = byte << kBits | (x < width ? in[x] & kMask : 0u);
    }
    to[whole] = static_cast<char>(byte);
  }
}

// Indices of `bits` bits (1, 2, 4 or 8), packed into bytes from the high bits.
PackedRows PackIndices(const uint8_t* indices, int width, int height, int bits) {
  const auto per_byte = static_cast<size_t>(8 / bits);
  PackedRows rows;
  rows.row_bytes = (static_cast<size_t>(width) + per_byte - 1) / per_byte;
  rows.height = height;
  rows.bytes.resize(rows.row_bytes * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = indices + static_cast<size_t>(y) * width;
    char* to = rows.bytes.data() + static_cast<size_t>(y) * rows.row_bytes;
    const auto w = static_cast<size_t>(width);
    switch (bits) {
      case 1:
        PackRow<1>(in, w, rows.row_bytes, to);
        break;
      case 2:
        PackRow<2>(in, w, rows.row_bytes, to);
        break;
      case 4:
        PackRow<4>(in, w, rows.row_bytes, to);
        break;
      default:
        PackRow<8>(in, w, rows.row_bytes, to);
    }
  }
  return rows;
}

std::string PalettePng(int width, int height, const uint32_t* colours, size_t count,
                       const uint8_t* indices, int bits, const PngSettings& settings) {
  std::string out = Header(width, height, bits, 3);
  std::string plte;
  for (size_t i = 0; i < count; ++i) {
    plte += static_cast<char>(colours[i] >> 16);
    plte += static_cast<char>(colours[i] >> 8);
    plte += static_cast<char>(colours[i]);
  }
  PutChunk(out, "PLTE", plte);
  PutChunk(out, "IDAT",
           Compressed(PackIndices(indices, width, height, bits), Pixels::kIndices, settings));
  PutChunk(out, "IEND", "");
  return out;
}

// The picture's colours in the order they first appear and each pixel's
// index among them, when it has at most 256.
bool FewColours(const RgbImage& image, std::vector<uint32_t>& colours,
                std::vector<uint8_t>& indices) {
  // Open addressing over twice the most colours kept; a run of one colour
  // costs one comparison a pixel.
  constexpr uint32_t kEmpty = 0xFFFFFFFF;
  constexpr size_t kSlots = 512;
  std::array<uint32_t, kSlots> keys;
  std::array<uint8_t, kSlots> values{};
  keys.fill(kEmpty);
  const size_t pixels = image.rgb.size() / 3;
  indices.resize(pixels);
  uint32_t last = kEmpty;
  uint8_t last_index = 0;
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = image.rgb.data() + 3 * i;
    const uint32_t rgb = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    if (rgb != last) {
      size_t slot = (rgb * 2654435761u) >> 23;  // the high 9 bits
      while (keys[slot] != kEmpty && keys[slot] != rgb) slot = (slot + 1) % kSlots;
      if (keys[slot] == kEmpty) {
        if (colours.size() == 256) return false;
        keys[slot] = rgb;
        values[slot] = static_cast<uint8_t>(colours.size());
        colours.push_back(rgb);
      }
      last = rgb;
      last_index = values[slot];
    }
    indices[i] = last_index;
  }
  return true;
}

}  // namespace

std::string EncodePng(const IndexedImage& image, const PngSettings& settings) {
  CheckSize(image.width, image.height, image.pixels.size(), 1);
  return PalettePng(image.width, image.height, image.palette.data(), image.palette.size(),
                    image.pixels.data(), 4, settings);
}

std::string EncodePng(const RgbImage& image, const PngSettings& settings) {
  CheckSize(image.width, image.height, image.rgb.size(), 3);
  std::vector<uint32_t> colours;
  std::vector<uint8_t> indices;
  if (FewColours(image, colours, indices)) {
    const size_t n = colours.size();
    const int bits = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
    return PalettePng(image.width, image.height, colours.data(), n, indices.data(), bits, settings);
  }
  PackedRows rows{std::string(image.rgb.begin(), image.rgb.end()),
                  static_cast<size_t>(image.width) * 3, 3, image.height};
  std::string out = Header(image.width, image.height, 8, 2);
  PutChunk(out, "IDAT", Compressed(rows, Pixels::kRgb, settings));
  PutChunk(out, "IEND", "");
  return out;
}

void WritePng(const IndexedImage& image, const std::filesystem::path& file) {
  ReplaceFile(file, EncodePng(image));
}

void WritePng(const RgbImage& image, const std::filesystem::path& file) {
  ReplaceFile(file, EncodePng(image));
}

}  // namespace convert
