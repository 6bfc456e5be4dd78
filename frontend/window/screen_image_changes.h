#pragma once
// What changed between the screen image the window shows and the next one, so that
// a present after a small change (a blinking cursor, one list entry) costs
// in proportion to the change and not to the window.
#include <vector>

#include "platform/video/screen_image.h"

namespace frontend {

// A rectangle of pixels: columns x .. x + w - 1, rows y .. y + h - 1.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const PixelRect&) const = default;
};

// Rectangles of `next` that cover every pixel in which it differs from
// `shown`: one per band of changed rows, as wide as the changes in the band.
// Bands closer than a text line are joined, so that a changed line of text
// is one rectangle. A screen image of another size changed as a whole.
std::vector<PixelRect> ChangedRects(const platform::ScreenImage& shown,
                                    const platform::ScreenImage& next);

}  // namespace frontend
