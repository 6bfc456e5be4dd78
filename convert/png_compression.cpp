#include "png_compression.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "run_deflate.h"

namespace convert {
namespace {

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

}  // namespace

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

}  // namespace convert
