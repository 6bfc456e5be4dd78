#pragma once
// Pixels as the decoders hand them over: 0xRRGGBB words, transparent parts
// laid over black, and an indexed picture's palette and indices kept where
// they can make an SCR picture exactly.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "convert/image_decoder.h"

namespace convert {

// R, G, B and an alpha byte over black, as one 0xRRGGBB word.
inline uint32_t OverBlack(uint32_t r, uint32_t g, uint32_t b, uint32_t alpha) {
  if (alpha == 255) return r << 16 | g << 8 | b;
  auto channel = [alpha](uint32_t v) { return (v * alpha + 127) / 255; };
  return channel(r) << 16 | channel(g) << 8 | channel(b);
}

// Pixels stored as bytes R, G, B, A, four a word, turned in place into
// 0xRRGGBB words over black.
void RgbaBytesToRgb(std::vector<uint32_t>& pixels);

// Allocates image.rgb for width x height pixels (already checked against
// the limits) and sets the file's size.
void StartImage(DecodedImage& image, int width, int height);

// Keeps the palette and the indices of an indexed picture that has the
// SCR picture's size; larger ones only need their colours.
bool KeepsIndices(const DecodedImage& image);

}  // namespace convert
