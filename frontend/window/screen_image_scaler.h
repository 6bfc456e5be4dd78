#pragma once
// The screen image at the size it is shown, scaled on the processor the way the
// window scales it on a GPU: enlarged by whole numbers (nearest neighbour) to
// at least that size, then reduced linearly to it, in one pass over the
// pixels. SDL's software renderer takes several times as long for the same
// two steps, and a slide show presents two screen images a second.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/video/screen_image.h"
#include "screen_image_changes.h"

namespace frontend {

class ScreenImageScaler {
 public:
  // Writes `width` x `height` pixels (0x00RRGGBB) to `out`, whose rows
  // start `pitch` pixels apart.
  void Scale(const platform::ScreenImage& image, int width, int height, uint32_t* out,
             size_t pitch);
  // The same for only those shown pixels that `part` of the image reaches
  // (an edge pixel mixes two image pixels, so a little more than `part`
  // scaled); the rest of `out` is left alone. Returns the pixels written.
  PixelRect ScalePart(const platform::ScreenImage& image, const PixelRect& part, int width,
                      int height, uint32_t* out, size_t pitch);

 private:
  // One output column or row: a mix of two source pixels, `weight` / 256 of
  // the second.
  struct Tap {
    int first = 0;
    int second = 0;
    uint32_t weight = 0;
  };
  static std::vector<Tap> Taps(int source, int shown);
  // The shown columns or rows [first, second) that image columns or rows
  // [from, to) reach.
  static std::pair<int, int> Reached(const std::vector<Tap>& taps, int from, int to);
  void Prepare(const platform::ScreenImage& image, int width, int height);

  int image_width_ = 0, image_height_ = 0, width_ = 0, height_ = 0;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::vector<uint32_t> wide_rows_;  // the image rows needed, at the shown width
};

}  // namespace frontend
