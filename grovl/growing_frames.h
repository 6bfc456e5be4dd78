#pragma once
// The growing opening animation of a window: the intermediate frames through
// which it expands from its centre, computed in single precision from the
// final frame, each larger than the one before and inside the final one.
#include <cstdint>
#include <vector>

namespace grovl {

struct FrameBox {
  int16_t top = 0;
  int16_t left = 0;
  int16_t bottom = 0;
  int16_t right = 0;
  friend bool operator==(const FrameBox&, const FrameBox&) = default;
};

// The intermediate frames for the final frame `box` (bottom > top and right >
// left), in drawing order; the final frame itself is not among them. A window
// taller than wide grows two rows a step, any other five columns a step.
std::vector<FrameBox> GrowingFrames(const FrameBox& box);

}  // namespace grovl
