#include "grovl/draw_frame.h"

#include <algorithm>

#include "frame_border.h"
#include "grovl/draw_text.h"
#include "growing_frames.h"
#include "platform/bios.h"
#include "sluzby/ascii_case.h"

namespace grovl {
namespace {

// One frame, each line a single DrawText call so that the inside is cleared
// to the background. A frame of the animation can come out narrower than its
// corners (right = left); it is drawn with an inside of width 0.
void DrawWindow(const FrameBox& box, const Border& border, int16_t foreground, int16_t background) {
  const auto inner_width = static_cast<size_t>(std::max(0, box.right - box.left - 1));
  const std::string line(inner_width, border[kHorizontal]);
  DrawTextAt(border[kTopLeft] + line + border[kTopRight], box.top, box.left, foreground,
             background);
  const std::string middle = border[kVertical] + std::string(inner_width, ' ') + border[kVertical];
  for (int row = box.top + 1; row <= box.bottom - 1; ++row) {
    DrawTextAt(middle, row, box.left, foreground, background);
  }
  DrawTextAt(border[kBottomLeft] + line + border[kBottomRight], box.bottom, box.left, foreground,
             background);
}

// Waits until the time-of-day clock moves on from the reading just after a frame.
void WaitOneTick() {
  const float drawn_at = platform::Clock();
  while (platform::Clock() == drawn_at) {
  }
}

void DrawShadow(const FrameBox& box, int16_t foreground) {
  constexpr int16_t kShadowBackground = 0;
  for (int row = box.top + 1; row <= box.bottom; ++row) {
    DrawTextAt("  ", row, box.right + 1, foreground, kShadowBackground);
  }
  const auto width = static_cast<size_t>(box.right - box.left + 1);
  DrawTextAt(std::string(width, ' '), box.bottom + 1, box.left + 2, foreground, kShadowBackground);
}

}  // namespace

void DrawFrame(int16_t& top, int16_t& left, int16_t& bottom, int16_t& right,
               const int16_t& foreground, const int16_t& background, std::string& options,
               std::string& characters) {
  options = sluzby::AsciiLower(options);
  if (bottom <= top) bottom = static_cast<int16_t>(top + 1);
  if (right <= left) right = static_cast<int16_t>(left + 1);
  const FrameBox final_box{top, left, bottom, right};

  if (!HasOption(options, 'n')) {
    const Border border = ChooseBorder(options, characters);
    if (HasOption(options, 'e')) {
      // The caller's variables follow the animation and end on the final frame.
      for (const FrameBox& step : GrowingFrames(final_box)) {
        top = step.top;
        left = step.left;
        bottom = step.bottom;
        right = step.right;
        DrawWindow(step, border, foreground, background);
        WaitOneTick();
      }
      top = final_box.top;
      left = final_box.left;
      bottom = final_box.bottom;
      right = final_box.right;
    }
    DrawWindow(final_box, border, foreground, background);
  }

  if (HasOption(options, 's')) DrawShadow(final_box, HasOption(options, 'f') ? 7 : 0);
}

}  // namespace grovl
