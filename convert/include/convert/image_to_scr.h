#pragma once
// Any decoded image as an SCR picture: taken exactly when it already is one
// (640 x 350 in at most 16 EGA colours), else fitted, given a palette and
// dithered.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/dither.h"
#include "convert/image_decoder.h"
#include "convert/screen_fit.h"

namespace convert {

enum class PaletteChoice { kBest, kDefault };

struct ImageOptions {
  Dither dither = Dither::kFloydSteinberg;
  PaletteChoice palette = PaletteChoice::kBest;
};

struct ScrConversion {
  std::array<uint8_t, 16> colours{};
  std::vector<uint8_t> pixels;  // 640 x 350 attributes
};

// `image` may be decoded shrunk, down to LeastSizeForScreen of its file's size.
ScrConversion ConvertToScr(const DecodedImage& image, const ImageOptions& options);

// The blocks of pixels that ConvertToScr first averages (ShrinkToLinear) an
// image of width x height into, for a picture that fills `area`.
struct ShrinkBlock {
  int width = 1;
  int height = 1;
};
ShrinkBlock ShrinkBlockFor(int width, int height, const ScreenArea& area);

// The rest of ConvertToScr for an image so averaged: fitted into `area`
// (FitArea of its full size), given a palette and dithered. The caller may
// have averaged a large image piece by piece, never holding all of it.
ScrConversion ConvertShrunkToScr(const LinearImage& shrunk, const ScreenArea& area,
                                 const ImageOptions& options);

// Whether ConvertToScr takes `image` as it is, an SCR picture already (640 x
// 350 in at most 16 EGA colours), so that its options play no part.
bool TakesExactly(const DecodedImage& image);

// The picture that ConvertToScr gives a palette and dithers, when `image` is
// not already an SCR picture: fitted into the screen in linear light.
FittedPicture FitImageToScreen(const DecodedImage& image);

// The least size that ConvertToScr needs: 1.5 times the area the picture
// fills on the screen, as its filter shrinks by at least that much.
ImageSize LeastSizeForScreen(ImageSize file_size);

// Each group of attributes that show the same colour, as "attributes 3 and 9
// (EGA 20)" or "attributes 0, 4 and 7 (EGA 0)"; empty when every colour differs.
std::vector<std::string> EqualColours(const std::array<uint8_t, 16>& colours);

// The same, of the attributes that some of these pixels (attributes 0-15)
// show: the ones that a program saving the picture again by its colours may
// merge. An unused attribute that repeats a used colour, as ConvertToScr
// leaves it, is left out.
std::vector<std::string> EqualColoursShown(const std::array<uint8_t, 16>& colours,
                                           const std::vector<uint8_t>& pixels);

}  // namespace convert
