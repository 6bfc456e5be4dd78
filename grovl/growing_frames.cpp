#include "growing_frames.h"

#include "platform/rounding.h"

namespace grovl {
namespace {

int16_t Nearest(float value) { return static_cast<int16_t>(platform::RoundHalfEven(value)); }

}  // namespace

std::vector<FrameBox> GrowingFrames(const FrameBox& box) {
  std::vector<FrameBox> frames;
  const int height = box.bottom - box.top;
  const int width = box.right - box.left;
  if (height < 1 || width < 1) return frames;
  const float slope = static_cast<float>(width) / static_cast<float>(height);
  const float centre_row = static_cast<float>(box.top + box.bottom) / 2.0f;
  const float centre_column = static_cast<float>(box.left + box.right) / 2.0f;
  if (height > width) {
    for (int row = Nearest(centre_row) - 2; row >= box.top; row -= 2) {
      const float half_width = (centre_row - static_cast<float>(row)) * slope;
      frames.push_back({static_cast<int16_t>(row), Nearest(centre_column - half_width),
                        static_cast<int16_t>(box.top + box.bottom - row),
                        Nearest(half_width + centre_column)});
    }
  } else {
    for (int column = Nearest(centre_column) - 2; column >= box.left; column -= 5) {
      const float half_height = (centre_column - static_cast<float>(column)) / slope;
      frames.push_back({Nearest(centre_row - half_height), static_cast<int16_t>(column),
                        Nearest(half_height + centre_row),
                        static_cast<int16_t>(box.left + box.right - column)});
    }
  }
  return frames;
}

}  // namespace grovl
