#pragma once
// What every decoder promises of an image it returns, whatever its bytes:
// the size it claims within the limits, one word a pixel in 0xRRGGBB, and
// indices, where kept, inside their palette.
#include <cstdlib>

#include "convert/image_decoder.h"
#include "convert/image_limits.h"

namespace scrview_fuzz {

inline void CheckDecoded(const convert::DecodedImage& image) {
  const int64_t w = image.width, h = image.height;
  if (w < 1 || h < 1 || w > convert::kMaxImageSide || h > convert::kMaxImageSide ||
      w * h > convert::kMaxImagePixels || image.rgb.size() != static_cast<size_t>(w * h) ||
      image.width > image.file_width || image.height > image.file_height || image.orientation < 1 ||
      image.orientation > 8) {
    std::abort();
  }
  for (const uint32_t rgb : image.rgb) {
    if (rgb > 0xFFFFFF) std::abort();
  }
  if (!image.indices.empty() && image.indices.size() != image.rgb.size()) std::abort();
  for (const uint8_t index : image.indices) {
    if (index >= image.palette.size()) std::abort();
  }
}

}  // namespace scrview_fuzz
