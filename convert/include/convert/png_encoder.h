#pragma once
// The project's PNG writer: 4-bit palette PNGs of at most 16 colours (every
// screen and SCR picture), and for resampled pictures palette PNGs of the
// smallest bit depth where they have at most 256 colours, 8-bit RGB ones
// otherwise; compressed with libdeflate.
#include <filesystem>
#include <string>

#include "convert/images.h"

namespace convert {

// The PNG row filters by their type bytes, and the choice per row of the one
// whose bytes sum smallest as signed values.
enum class RowFilter { kNone, kSub, kUp, kAverage, kPaeth, kSmallestSum };

// How the rows are filtered and deflated. The automatic choice tries a few
// filters and libdeflate levels and keeps the smallest, as optipng does,
// chosen by measurement (bench/convert_bench.cpp, bench/scr_to_png.sh) over
// the sample pictures and photographs made into SCR pictures:
// - a palette picture is deflated without filter at level 7. A busy one
//   (dithered: more than an eighth of its raw size) is done: a filter never
//   made one smaller, and level 7 was no larger than optipng -o2 on any.
//   A plain one is tried with Sub too (concentric rings, 5 % fewer bytes),
//   a small one (at most a 32nd) at level 9 without filter and with Up
//   (bars of one colour top to bottom: a third fewer), which are cheap there;
// - an RGB picture is tried without filter (a 4:3 view, whose rows blend
//   whole rows of few colours) and with Paeth (a thumbnail of a photograph)
//   at level 6: higher levels took a third more time for 0.3 % fewer bytes.
struct PngSettings {
  static constexpr int kAutomatic = 0;
  int level = kAutomatic;               // libdeflate's, 1-12
  RowFilter filter = RowFilter::kNone;  // with a level of its own
};

// The PNG file of `image`. Indices above 15 are taken modulo 16.
std::string EncodePng(const IndexedImage& image, const PngSettings& settings = {});
std::string EncodePng(const RgbImage& image, const PngSettings& settings = {});

// EncodePng written through ReplaceFile; throws WriteError.
void WritePng(const IndexedImage& image, const std::filesystem::path& file);
void WritePng(const RgbImage& image, const std::filesystem::path& file);

}  // namespace convert
