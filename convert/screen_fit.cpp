/*
 * Computes where a picture lies on the screen and resamples it there. FitArea measures in square
 * pixels, 640 x 480, and only then squeezes the height to the 350 rows.
 */
#include "convert/screen_fit.h"

#include <algorithm>
#include <cmath>

#include "convert/scr_codec.h"

namespace convert {

namespace {
constexpr double kShownHeight = 480.0;  // the screen's 350 rows on a 4:3 monitor
}  // namespace

ScreenArea FitArea(int width, int height) {
  // For 1000 x 500 the scale is min(0.64, 0.96) = 0.64: 640 wide, 320 * 350 / 480 = 233 rows, and
  // y = 58.
  const double scale =
      std::min(kScrWidth / static_cast<double>(width), kShownHeight / static_cast<double>(height));
  ScreenArea area;
  area.width = std::clamp(static_cast<int>(std::lround(width * scale)), 1, kScrWidth);
  area.height = std::clamp(
      static_cast<int>(std::lround(height * scale * kScrHeight / kShownHeight)), 1, kScrHeight);
  area.x = (kScrWidth - area.width) / 2;
  area.y = (kScrHeight - area.height) / 2;
  return area;
}

FittedPicture FitToScreen(const LinearImage& image, const ScreenArea& area) {
  FittedPicture fitted;
  fitted.area = area;
  fitted.screen = {kScrWidth, kScrHeight,
                   std::vector<Linear>(static_cast<size_t>(kScrWidth) * kScrHeight)};
  // Writes straight into the screen from the area's top left pixel, with a whole screen row as the
  // stride; pixels outside the area keep their initial value.
  ResizeInto(image, area.width, area.height,
             fitted.screen.pixels.data() + static_cast<ptrdiff_t>(area.y) * kScrWidth + area.x,
             kScrWidth);
  return fitted;
}

}  // namespace convert
