#include "convert/png_encoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "attribute_chunk.h"
#include "convert/file_io.h"
#include "run_deflate.h"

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

// The thread's compressor, kept for the next picture: levels 2-9 use tables
// of one size, so a compressor of another level takes over the memory of
// the one freed before it, whose pages are already mapped, where one of
// each level kept would fault in a fresh half megabyte.
libdeflate_compressor& Compressor(int level) {
  struct Free {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
  };
  thread_local std::unique_ptr<libdeflate_compressor, Free> compressor;
  thread_local int compressor_level = 0;
  if (level < 1 || level > 12) throw std::invalid_argument("no such compression level");
  if (!compressor || compressor_level != level) {
    compressor.reset();
    compressor.reset(libdeflate_alloc_compressor(level));
    if (!compressor) throw std::bad_alloc();
    compressor_level = level;
  }
  return *compressor;
}

std::string DeflateAt(std::string_view raw, int level) {
  libdeflate_compressor& compressor = Compressor(level);
  // Left unfilled: of a bound as large as the picture, the output touches a
  // few pages.
  const size_t bound = libdeflate_zlib_compress_bound(&compressor, raw.size());
  const std::unique_ptr<char[]> out(new char[bound]);
  const size_t size =
      libdeflate_zlib_compress(&compressor, raw.data(), raw.size(), out.get(), bound);
  if (size == 0) throw std::runtime_error("the picture could not be compressed");
  return std::string(out.get(), size);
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

// A picture's rows as the PNG stores them with filter none: each row a type
// byte 0 and `row_bytes` bytes, pixels of `bpp` bytes as the filters see
// them (1 for packed indices).
struct PackedRows {
  std::string bytes;
  size_t row_bytes = 0;
  size_t bpp = 1;
  int height = 0;
  int bits = 8;  // a pixel's bits in a row of packed indices

  size_t Stride() const { return row_bytes + 1; }
  const uint8_t* Row(int y) const {
    return reinterpret_cast<const uint8_t*>(bytes.data()) + static_cast<size_t>(y) * Stride() + 1;
  }
  // Rows [first_row, end_row) with filter none, ready to deflate.
  std::string_view Unfiltered(int first_row, int end_row) const {
    return std::string_view(bytes).substr(static_cast<size_t>(first_row) * Stride(),
                                          static_cast<size_t>(end_row - first_row) * Stride());
  }
};

// Rows [first_row, end_row) filtered with `filter`, each after its type
// byte, as a picture of their own: the first is predicted from no row above.
std::string Filtered(const PackedRows& rows, RowFilter filter, int first_row, int end_row) {
  std::string raw;
  raw.reserve(rows.Stride() * static_cast<size_t>(end_row - first_row));
  std::array<std::string, 5> scratch;
  for (int y = first_row; y < end_row; ++y) {
    AppendFilteredRow(raw, rows.Row(y), y > first_row ? rows.Row(y - 1) : nullptr, rows.row_bytes,
                      rows.bpp, filter, scratch);
  }
  return raw;
}

// Rows [first_row, end_row), by default all, filtered with `filter` and
// deflated at `level`.
std::string DeflateRows(const PackedRows& rows, RowFilter filter, int level, int first_row = 0,
                        int end_row = -1) {
  if (end_row < 0) end_row = rows.height;
  if (filter == RowFilter::kNone) return DeflateAt(rows.Unfiltered(first_row, end_row), level);
  return DeflateAt(Filtered(rows, filter, first_row, end_row), level);
}

// The bytes that differ both from the byte before them in their row and
// from the one above: a few in a hundred in a drawing of flat areas, most of
// them in a dithered photograph. Counted in blocks of a known length, which
// the compiler vectorises: a pass that costs a hundredth of a deflate.
size_t ChangedBytes(const PackedRows& rows) {
  constexpr size_t kBlock = 32;
  const size_t width = rows.row_bytes;
  const uint8_t* first = rows.Row(0);
  size_t changed = 0;
  for (size_t i = 1; i < width; ++i) changed += first[i] != first[i - 1];
  for (int y = 1; y < rows.height; ++y) {
    const uint8_t* row = rows.Row(y);
    const uint8_t* above = rows.Row(y - 1);
    const auto differs = [&](size_t i) {
      return static_cast<uint8_t>((row[i] != row[i - 1]) & (row[i] != above[i]));
    };
    size_t in_row = row[0] != above[0];
    size_t i = 1;
    for (; i + kBlock <= width; i += kBlock) {
      uint8_t in_block = 0;  // at most kBlock
      for (size_t k = 0; k < kBlock; ++k)
        in_block = static_cast<uint8_t>(in_block + differs(i + k));
      in_row += in_block;
    }
    for (; i < width; ++i) in_row += differs(i);
    changed += in_row;
  }
  return changed;
}

enum class Pixels { kIndices, kRgb };

// The automatic choice (png_encoder.h).
constexpr int kPaletteLevel = 7;
constexpr int kSmallLevel = 9;
constexpr int kRgbLevel = 6;
constexpr int kRgbSmallLevel = 8;
constexpr int kBusyByteLevel = 8;   // a busy picture of a byte a pixel: a 4:3 view in greys
constexpr int kRunsBits = 2;        // a busy picture of at most so many bits: runs tried too
constexpr size_t kBusyShare = 8;    // changed bytes above raw / 8: a busy picture
constexpr size_t kSmallShare = 32;  // an RGB picture deflated to at most raw / 32
constexpr size_t kFlatShare = 24;   // a palette one sampled to at most raw / 24: level 9

// Whether the sample keeps the rows that repeat the row above them.
enum class Repeats { kKept, kLeftOut };

// Four bands of a flat palette picture, a 16th of its rows each at an
// eighth, three eighths, five and seven eighths of its height: a sample that
// deflates as the picture does.
class Sample {
 public:
  explicit Sample(const PackedRows& rows) : rows_(rows) {
    band_rows_ = std::max(1, rows.height / 16);
    for (int k = 0; k < 4; ++k) {
      first_rows_[k] =
          std::clamp((2 * k + 1) * rows.height / 8 - band_rows_ / 2, 0, rows.height - band_rows_);
    }
  }

  // The bands filtered with `filter` and deflated at `level`, each band as
  // a picture of its own: its first row then costs each filter the same,
  // where a row above would favour Up. Rows left out are those equal to the
  // row above them in the band.
  size_t Size(RowFilter filter, int level, Repeats repeats = Repeats::kKept) const {
    std::string bands;
    std::array<std::string, 5> scratch;
    for (const int first_row : first_rows_) {
      for (int y = first_row; y < first_row + band_rows_; ++y) {
        const uint8_t* row = rows_.Row(y);
        const uint8_t* above = y > first_row ? rows_.Row(y - 1) : nullptr;
        if (repeats == Repeats::kLeftOut && above != nullptr &&
            std::memcmp(row, above, rows_.row_bytes) == 0) {
          continue;
        }
        AppendFilteredRow(bands, row, above, rows_.row_bytes, rows_.bpp, filter, scratch);
      }
    }
    return DeflateAt(bands, level).size();
  }

  // The picture's size as the bands' size tells it.
  size_t Estimate(size_t bands_size) const {
    return bands_size * static_cast<size_t>(rows_.height) / (4 * static_cast<size_t>(band_rows_));
  }

 private:
  const PackedRows& rows_;
  std::array<int, 4> first_rows_{};
  int band_rows_ = 1;
};

// Whether a filter's size is a 32nd smaller than the size without filter.
bool Smaller(size_t with_filter, size_t without) { return with_filter < without - without / 32; }

// The level and filter for a flat palette picture, from its sample at
// level 7. Level 9 where the picture would deflate to at most a 24th of its
// bytes, where it costs about a millisecond (a 24th rather than a 32nd: the
// estimate is up to a fifth off either way); level 7 otherwise. Sub where the
// indices step along the rows, Up where they step from row to row (a
// palette in the order of its shades), where that makes the sample smaller;
// none otherwise. Rows that repeat the row above, as in a picture scaled up,
// cost Up less at level 7 but no filter more at level 9: where that is the
// level, a filter must make the sample smaller without them too.
std::pair<int, RowFilter> LevelAndFilter(const PackedRows& rows) {
  const Sample sample(rows);
  const size_t none = sample.Size(RowFilter::kNone, kPaletteLevel);
  const size_t sub = sample.Size(RowFilter::kSub, kPaletteLevel);
  const size_t up = sample.Size(RowFilter::kUp, kPaletteLevel);
  const size_t pixel_bytes = rows.row_bytes * static_cast<size_t>(rows.height);
  const int level = sample.Estimate(none) <= pixel_bytes / kFlatShare ? kSmallLevel : kPaletteLevel;
  const RowFilter filter = up < sub ? RowFilter::kUp : RowFilter::kSub;
  if (!Smaller(std::min(sub, up), none)) return {level, RowFilter::kNone};
  if (level == kPaletteLevel) return {level, filter};
  const size_t unrepeated = sample.Size(RowFilter::kNone, kPaletteLevel, Repeats::kLeftOut);
  const size_t unrepeated_sub = sample.Size(RowFilter::kSub, kPaletteLevel, Repeats::kLeftOut);
  const size_t unrepeated_up = sample.Size(RowFilter::kUp, kPaletteLevel, Repeats::kLeftOut);
  const bool still = Smaller(std::min(unrepeated_sub, unrepeated_up), unrepeated);
  return {level, still ? filter : RowFilter::kNone};
}

std::string Compressed(const PackedRows& rows, Pixels pixels, const PngSettings& settings) {
  if (settings.level != PngSettings::kAutomatic) {
    return DeflateRows(rows, settings.filter, settings.level);
  }
  if (pixels == Pixels::kRgb) {
    const size_t raw_bytes = rows.bytes.size();
    std::string best;
    const auto keep = [&best](std::string tried) {
      if (best.empty() || tried.size() < best.size()) best = std::move(tried);
    };
    keep(DeflateRows(rows, RowFilter::kNone, kRgbLevel));
    keep(DeflateRows(rows, RowFilter::kPaeth, kRgbLevel));
    if (best.size() <= raw_bytes / kSmallShare) {
      keep(DeflateRows(rows, RowFilter::kUp, kRgbSmallLevel));
    }
    return best;
  }
  const size_t changed = ChangedBytes(rows);
  if (changed > rows.row_bytes * static_cast<size_t>(rows.height) / kBusyShare) {
    const int level = rows.bits == 8 ? kBusyByteLevel : kPaletteLevel;
    std::string deflated = DeflateRows(rows, RowFilter::kNone, level);
    if (rows.bits <= kRunsBits) {
      std::string runs = DeflateRuns(rows.Unfiltered(0, rows.height));
      if (runs.size() < deflated.size()) return runs;
    }
    return deflated;
  }
  const auto [level, filter] = LevelAndFilter(rows);
  return DeflateRows(rows, filter, level);
}

// Indices of kBits bits, packed into bytes from the high bits; in blocks of
// a known length, through a block of its own, which the compiler
// vectorises.
template <int kBits>
void PackRow(const uint8_t* in, size_t width, size_t row_bytes, char* to) {
  constexpr size_t kPerByte = 8 / kBits;
  constexpr unsigned kMask = (1u << kBits) - 1;
  constexpr size_t kBlock = 16;
  const auto pack = [](const uint8_t* from) {
    unsigned byte = 0;
    for (size_t k = 0; k < kPerByte; ++k) byte = byte << kBits | (from[k] & kMask);
    return static_cast<char>(byte);
  };
  const size_t whole = width / kPerByte;
  size_t i = 0;
  for (; i + kBlock <= whole; i += kBlock) {
    std::array<char, kBlock> block;
    for (size_t j = 0; j < kBlock; ++j) block[j] = pack(in + (i + j) * kPerByte);
    std::memcpy(to + i, block.data(), kBlock);
  }
  for (; i < whole; ++i) to[i] = pack(in + i * kPerByte);
  if (whole < row_bytes) {  // the last pixels, padded with zero bits
    unsigned byte = 0;
    for (size_t k = 0; k < kPerByte; ++k) {
      const size_t x = whole * kPerByte + k;
      byte = byte << kBits | (x < width ? in[x] & kMask : 0u);
    }
    to[whole] = static_cast<char>(byte);
  }
}

// Bytes given their indices by `index_of`, of kBits bits, packed into
// bytes from the high bits.
template <int kBits>
void PackRowMapped(const uint8_t* in, size_t width, size_t row_bytes, char* to,
                   const std::array<uint8_t, 256>& index_of) {
  constexpr size_t kPerByte = 8 / kBits;
  for (size_t i = 0; i < row_bytes; ++i) {
    unsigned byte = 0;
    for (size_t k = 0; k < kPerByte; ++k) {
      const size_t x = i * kPerByte + k;
      byte = byte << kBits | (x < width ? index_of[in[x]] : 0u);
    }
    to[i] = static_cast<char>(byte);
  }
}

void PackMappedRow(int bits, const uint8_t* in, size_t width, size_t row_bytes, char* to,
                   const std::array<uint8_t, 256>& index_of) {
  switch (bits) {
    case 1:
      PackRowMapped<1>(in, width, row_bytes, to, index_of);
      break;
    case 2:
      PackRowMapped<2>(in, width, row_bytes, to, index_of);
      break;
    case 4:
      PackRowMapped<4>(in, width, row_bytes, to, index_of);
      break;
    default:
      PackRowMapped<8>(in, width, row_bytes, to, index_of);
  }
}

// Indices of `bits` bits (1, 2, 4 or 8), packed into bytes from the high
// bits, mapped by `index_of` where it is given.
PackedRows PackIndices(const uint8_t* indices, int width, int height, int bits,
                       const std::array<uint8_t, 256>* index_of = nullptr) {
  const auto per_byte = static_cast<size_t>(8 / bits);
  PackedRows rows;
  rows.row_bytes = (static_cast<size_t>(width) + per_byte - 1) / per_byte;
  rows.bits = bits;
  rows.height = height;
  rows.bytes.resize(rows.Stride() * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = indices + static_cast<size_t>(y) * width;
    char* to = rows.bytes.data() + static_cast<size_t>(y) * rows.Stride() + 1;
    const auto w = static_cast<size_t>(width);
    if (index_of != nullptr) {
      PackMappedRow(bits, in, w, rows.row_bytes, to, *index_of);
      continue;
    }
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

// A palette PNG; of a picture of few attributes, its indices mapped and its
// egAT chunk after PLTE.
std::string PalettePng(int width, int height, const uint32_t* colours, size_t count,
                       const uint8_t* indices, int bits, const PngSettings& settings,
                       const FewAttributes* few = nullptr) {
  std::string out = Header(width, height, bits, 3);
  std::string plte;
  for (size_t i = 0; i < count; ++i) {
    plte += static_cast<char>(colours[i] >> 16);
    plte += static_cast<char>(colours[i] >> 8);
    plte += static_cast<char>(colours[i]);
  }
  PutChunk(out, "PLTE", plte);
  if (few != nullptr) PutChunk(out, kAttributeChunk, few->chunk);
  PutChunk(out, "IDAT",
           Compressed(PackIndices(indices, width, height, bits, few ? &few->index_of : nullptr),
                      Pixels::kIndices, settings));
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

// Colours that are all grey, as levels of a greyscale PNG of the fewest
// bits that holds each exactly (0x55 is level 1 of 2 bits): a 4:3 view of a
// grey photograph needs no palette, whose 768 bytes cost more than the
// levels' order gains.
struct Grey {
  int bits = 8;
  std::array<uint8_t, 256> level_of{};  // of each colour index
};
std::optional<Grey> GreyLevels(const std::vector<uint32_t>& colours) {
  for (const uint32_t rgb : colours) {
    if ((rgb >> 16 & 0xFF) != (rgb & 0xFF) || (rgb >> 8 & 0xFF) != (rgb & 0xFF))
      return std::nullopt;
  }
  Grey grey;
  for (const int bits : {1, 2, 4, 8}) {
    const uint32_t step = 255 / ((1u << bits) - 1);
    if (std::all_of(colours.begin(), colours.end(),
                    [step](uint32_t rgb) { return (rgb & 0xFF) % step == 0; })) {
      grey.bits = bits;
      for (size_t i = 0; i < colours.size(); ++i) {
        grey.level_of[i] = static_cast<uint8_t>((colours[i] & 0xFF) / step);
      }
      return grey;
    }
  }
  return grey;
}

}  // namespace

std::string EncodePng(const IndexedImage& image, const PngSettings& settings) {
  CheckSize(image.width, image.height, image.pixels.size(), 1);
  if (const auto few =
          settings.palette_bits == PaletteBits::kFewest ? InFewAttributes(image) : std::nullopt) {
    return PalettePng(image.width, image.height, few->colours.data(), few->colours.size(),
                      image.pixels.data(), few->bits, settings, &*few);
  }
  return PalettePng(image.width, image.height, image.palette.data(), image.palette.size(),
                    image.pixels.data(), 4, settings);
}

std::string EncodePng(const RgbImage& image, const PngSettings& settings) {
  CheckSize(image.width, image.height, image.rgb.size(), 3);
  std::vector<uint32_t> colours;
  std::vector<uint8_t> indices;
  if (FewColours(image, colours, indices)) {
    if (const auto grey = GreyLevels(colours)) {
      std::string out = Header(image.width, image.height, grey->bits, 0);
      PutChunk(out, "IDAT",
               Compressed(PackIndices(indices.data(), image.width, image.height, grey->bits,
                                      &grey->level_of),
                          Pixels::kIndices, settings));
      PutChunk(out, "IEND", "");
      return out;
    }
    const size_t n = colours.size();
    const int bits = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
    return PalettePng(image.width, image.height, colours.data(), n, indices.data(), bits, settings);
  }
  PackedRows rows{{}, static_cast<size_t>(image.width) * 3, 3, image.height};
  rows.bytes.reserve(rows.Stride() * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const char*>(image.rgb.data()) + y * rows.row_bytes;
    rows.bytes += '\0';
    rows.bytes.append(row, rows.row_bytes);
  }
  std::string out = Header(image.width, image.height, 8, 2);
  PutChunk(out, "IDAT", Compressed(rows, Pixels::kRgb, settings));
  PutChunk(out, "IEND", "");
  return out;
}

void WritePng(const IndexedImage& image, const std::filesystem::path& file,
              const PngSettings& settings) {
  ReplaceFile(file, EncodePng(image, settings));
}

void WritePng(const RgbImage& image, const std::filesystem::path& file) {
  ReplaceFile(file, EncodePng(image));
}

}  // namespace convert
