#pragma once
// Fitting a picture of square pixels into the 640 x 350 screen, whose pixels
// a 4:3 monitor shows taller than wide: a 4:3 picture fills every pixel,
// other shapes are centred between bars.
#include "convert/resample.h"

namespace convert {

// Where the picture lies on the screen; the rest is bars.
struct ScreenArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool HasBars(int screen_width, int screen_height) const {
    return width < screen_width || height < screen_height;
  }
};

struct FittedPicture {
  LinearImage screen;  // 640 x 350 (smaller only for a trial dithering), the bars black
  ScreenArea area;
};

// Where a picture of width x height square pixels lies on the screen.
ScreenArea FitArea(int width, int height);

// `image` resampled into `area` (of FitArea for its shape, or for the image
// it was shrunk from) on a black screen.
FittedPicture FitToScreen(const LinearImage& image, const ScreenArea& area);
inline FittedPicture FitToScreen(const LinearImage& image) {
  return FitToScreen(image, FitArea(image.width, image.height));
}

}  // namespace convert
