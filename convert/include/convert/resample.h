#pragma once
// Pictures in linear light, and resampling them with a proper filter
// (Mitchell when shrinking, Catmull-Rom when enlarging), never by picking
// the nearest pixel.
#include <vector>

#include "convert/colour.h"
#include "convert/images.h"

namespace convert {

struct LinearImage {
  int width = 0;
  int height = 0;
  std::vector<Linear> pixels;
};

LinearImage Resize(const LinearImage& image, int width, int height);
// The same into `out`, `out_stride` pixels from one row to the next.
void ResizeInto(const LinearImage& image, int width, int height, Linear* out, int out_stride);

// 0xRRGGBB pixels in linear light, each block of kx x ky pixels averaged into
// one (the blocks at the right and bottom edges may be smaller): the first,
// cheap step of shrinking a large picture, before Resize.
LinearImage ShrinkToLinear(const std::vector<uint32_t>& rgb, int width, int height, int kx, int ky);

LinearImage ToLinear(const IndexedImage& image);
RgbImage ToRgb(const LinearImage& image);

}  // namespace convert
