/*
 * Places a picture on the EGA screen as large as fits, centred, with its shape kept as a 4:3
 * monitor shows it. FitArea works out the rectangle and FitToScreen resamples the picture into it.
 */
#include "convert/screen_fit.h"

#include <algorithm>
#include <cmath>

#include "ega/screen.h"

namespace convert {

namespace {
constexpr double kShownHeight = 480.0;  // the screen's 350 rows on a 4:3 monitor
}  // namespace

ScreenArea FitArea(int width, int height) {
  // Worked in square pixels, 640 by 480; only the height is then squeezed to 350 rows. A 100 by
  // 200 picture scales by 2.4 to 240 by 350, at x 200, y 0.
  const double scale = std::min(ega::kScreenWidth / static_cast<double>(width),
                                kShownHeight / static_cast<double>(height));
  ScreenArea area;
  area.width = std::clamp(static_cast<int>(std::lround(width * scale)), 1, ega::kScreenWidth);
  // A very flat picture could round to no rows; the clamp keeps one.
  area.height =
      std::clamp(static_cast<int>(std::lround(height * scale * ega::kScreenHeight / kShownHeight)),
                 1, ega::kScreenHeight);
  area.x = (ega::kScreenWidth - area.width) / 2;
  area.y = (ega::kScreenHeight - area.height) / 2;
  return area;
}

FittedPicture FitToScreen(const LinearImage& image, const ScreenArea& area) {
  FittedPicture fitted;
  fitted.area = area;
  fitted.screen = {
      ega::kScreenWidth, ega::kScreenHeight,
      std::vector<Linear>(static_cast<size_t>(ega::kScreenWidth) * ega::kScreenHeight)};
  // Written in place, from the area's top left pixel and with the screen's width as the row step,
  // so the area must lie within the screen.
  ResizeInto(
      image, area.width, area.height,
      fitted.screen.pixels.data() + static_cast<ptrdiff_t>(area.y) * ega::kScreenWidth + area.x,
      ega::kScreenWidth);
  return fitted;
}

}  // namespace convert
