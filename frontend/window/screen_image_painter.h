#pragma once
// Keeps the window's pixels showing the screen image: the image scaled into
// its place, black bars beside it. After the first paint only what changed
// since the image painted last is scaled again, and only the rectangles of the
// window that changed are handed back to be sent to the screen.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/video/screen_image.h"
#include "screen_image_changes.h"
#include "screen_image_scaler.h"

namespace frontend {

// kAll where the window's pixels may no longer hold the last paint: a new
// window surface, an uncovered window.
enum class Repaint { kChanges, kAll };

// The window's pixels: `width` x `height`, rows `pitch` pixels apart.
struct WindowPixels {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  size_t pitch = 0;
};

class ScreenImagePainter {
 public:
  // Paints `image` scaled to `shown` (inside the window) into `window`; the
  // whole window when `repaint` says so or the image (the display mode), the
  // window or `shown` changed size. Returns the rectangles of the window that were painted.
  std::vector<PixelRect> Paint(const platform::ScreenImage& image, const PixelRect& shown,
                               const WindowPixels& window, Repaint repaint);

 private:
  std::vector<PixelRect> PaintAll(const platform::ScreenImage& image, const PixelRect& shown,
                                  const WindowPixels& window);

  ScreenImageScaler scaler_;
  platform::ScreenImage painted_;  // what the window shows
  PixelRect painted_shown_;
  int painted_width_ = 0;
  int painted_height_ = 0;
};

}  // namespace frontend
