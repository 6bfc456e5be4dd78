/*
 * Paints a window either whole or only where the image differs from a kept copy of the last one.
 * Paint picks the way and PaintAll is its fallback, which also records the sizes that later calls
 * compare against. The copy has to match what was painted, or later changes would be missed.
 */
#include "screen_image_painter.h"

#include <algorithm>
#include <cstddef>

namespace frontend {

std::vector<PixelRect> ScreenImagePainter::Paint(const platform::ScreenImage& image,
                                                 const PixelRect& shown, const WindowPixels& window,
                                                 Repaint repaint) {
  // The kept copy is empty until the first paint, so that one goes to PaintAll whatever the caller
  // asks.
  if (repaint == Repaint::kAll || painted_.pixels.empty() || !(shown == painted_shown_) ||
      window.width != painted_width_ || window.height != painted_height_ ||
      image.width != painted_.width || image.height != painted_.height) {
    return PaintAll(image, shown, window);
  }
  std::vector<PixelRect> painted = ChangedRects(painted_, image);
  if (painted.empty()) return painted;
  uint32_t* origin =
      window.pixels + static_cast<size_t>(shown.y) * window.pitch + static_cast<size_t>(shown.x);
  for (PixelRect& rect : painted) {
    // Only the changed rows are new to what the window shows.
    const auto first = static_cast<ptrdiff_t>(rect.y) * image.width;
    const auto count = static_cast<ptrdiff_t>(rect.h) * image.width;
    // Copied while rect still holds image coordinates; the next line replaces them with scaled
    // ones.
    std::copy_n(image.pixels.begin() + first, count, painted_.pixels.begin() + first);
    rect = scaler_.ScalePart(image, rect, shown.w, shown.h, origin, window.pitch);
    // ScalePart counts from the corner of the shown area, the caller from that of the window.
    rect.x += shown.x;
    rect.y += shown.y;
  }
  painted.erase(std::remove(painted.begin(), painted.end(), PixelRect{}), painted.end());
  return painted;
}

std::vector<PixelRect> ScreenImagePainter::PaintAll(const platform::ScreenImage& image,
                                                    const PixelRect& shown,
                                                    const WindowPixels& window) {
  const auto width = static_cast<size_t>(window.width);
  for (int y = 0; y < window.height; ++y) {
    uint32_t* row = window.pixels + static_cast<size_t>(y) * window.pitch;
    if (y < shown.y || y >= shown.y + shown.h) {
      std::fill(row, row + width, 0u);
      continue;
    }
    // The bars left and right of the image; `shown` must lie inside the window, or these fills
    // would leave the row.
    std::fill(row, row + shown.x, 0u);
    std::fill(row + shown.x + shown.w, row + width, 0u);
  }
  scaler_.Scale(
      image, shown.w, shown.h,
      window.pixels + static_cast<size_t>(shown.y) * window.pitch + static_cast<size_t>(shown.x),
      window.pitch);
  painted_ = image;
  painted_shown_ = shown;
  painted_width_ = window.width;
  painted_height_ = window.height;
  return {PixelRect{0, 0, window.width, window.height}};
}

}  // namespace frontend
