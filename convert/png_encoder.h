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

// The PNG file of `image`. Indices above 15 are taken modulo 16.
std::string EncodePng(const IndexedImage& image, const PngSettings& settings = {});
std::string EncodePng(const RgbImage& image);

// EncodePng written through ReplaceFile; throws WriteError.
void WritePng(const IndexedImage& image, const std::filesystem::path& file);
void WritePng(const RgbImage& image, const std::filesystem::path& file);

}  // namespace convert
