/*
 * Makes the pictures that are written out: ScaleUp repeats indices and keeps the palette, while
 * FourThirds and Thumbnail resample linear pixels and return RGB.
 */
#include "convert/scr_views.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace convert {

IndexedImage ScaleUp(const IndexedImage& image, int n) {
  IndexedImage out{image.width * n, image.height * n, image.palette, {}};
  out.pixels.reserve(static_cast<size_t>(out.width) * out.height);
  std::vector<uint8_t> row(static_cast<size_t>(out.width));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(x) * n, n,
                  image.pixels[static_cast<size_t>(y) * image.width + x]);
    }
    // The widened row is built once and appended n times: with n = 2, indices 3 7 become two rows
    // of 3 3 7 7.
    for (int copy = 0; copy < n; ++copy)
      out.pixels.insert(out.pixels.end(), row.begin(), row.end());
  }
  return out;
}

RgbImage FourThirds(const IndexedImage& image, int n) {
  // The height follows from the width, not from the 350 rows: 640 gives 480.
  return ToRgb(Resize(ToLinear(image), image.width * n, image.width * n * 3 / 4));
}

RgbImage Thumbnail(const LinearImage& image, int size, double shape) {
  int width = size, height = size;
  // A size of 160 at 4:3 gives 160 x 120; max keeps a very long picture from rounding to 0 pixels.
  if (shape >= 1) {
    height = std::max(1, static_cast<int>(std::lround(size / shape)));
  } else {
    width = std::max(1, static_cast<int>(std::lround(size * shape)));
  }
  return ToRgb(Resize(image, width, height));
}

}  // namespace convert
