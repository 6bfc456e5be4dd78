#pragma once
// The project's PNG writer: 4-bit palette PNGs of at most 16 colours (every
// screen and SCR picture), and 8-bit RGB ones for resampled pictures.
#include <filesystem>
#include <string>

#include "convert/images.h"

namespace convert {

// zlib settings of the palette writer, chosen by measurement over the sample
// pictures and dithered ones (bench/convert_bench.cpp). Filter None always
// compressed best. A busy (dithered) picture gains less than 5 % from levels
// above 2 at three times the time; a plain one gains up to half its size, so
// the automatic level keeps level 2 for a picture that stays above an eighth
// of its raw size and deflates any other again at level 6.
struct PngSettings {
  static constexpr int kAutomatic = 0;
  int zlib_level = kAutomatic;
  bool filter_none = true;  // else each row by the smallest sum of filtered bytes
};

// The PNG row filters by their type bytes, and the choice per row of the one
// whose bytes sum smallest as signed values.
enum class RowFilter { kNone, kSub, kUp, kAverage, kPaeth, kSmallestSum };

// Settings of the RGB writer (thumbnails, 4:3 views), chosen by measurement
// (bench/convert_bench.cpp) over thumbnails of photographs and of SCR
// pictures. zlib's level 6 took three quarters of a photograph thumbnail's
// 9 ms for 5 % fewer bytes than level 2; the choice of filter per row another
// tenth, for 1 % fewer than Paeth for every row. So the automatic level (2
// for a busy picture, 6 for a plain one) and Paeth: 2 ms.
struct RgbPngSettings {
  int zlib_level = PngSettings::kAutomatic;
  RowFilter filter = RowFilter::kPaeth;
};

// The PNG file of `image`. Indices above 15 are taken modulo 16.
std::string EncodePng(const IndexedImage& image, const PngSettings& settings = {});
std::string EncodePng(const RgbImage& image, const RgbPngSettings& settings = {});

// EncodePng written through ReplaceFile; throws WriteError.
void WritePng(const IndexedImage& image, const std::filesystem::path& file);
void WritePng(const RgbImage& image, const std::filesystem::path& file);

}  // namespace convert
