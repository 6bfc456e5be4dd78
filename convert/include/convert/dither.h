#pragma once
// Mapping a fitted picture onto 16 palette colours.
#include <array>
#include <cstdint>
#include <vector>

#include "convert/screen_fit.h"

namespace convert {

enum class Dither {
  kFloydSteinberg,  // error diffusion in linear light, rows in alternating directions
  kOrdered,         // Bayer 8 x 8 over 64 dots whose mix in linear light is the colour
  kNone,            // the nearest colour, by kNearestChromaWeight
};

// One attribute per pixel of the picture's screen (bars attribute 0), nearest judged in
// colour.h's judging space. Error diffusion and the ordered pattern show a nearly black,
// nearly grey pixel (a faint night sky) in the palette's greys alone, where they span it.
std::vector<uint8_t> DitherToPalette(const FittedPicture& picture,
                                     const std::array<uint8_t, 16>& colours, Dither dither);

}  // namespace convert
