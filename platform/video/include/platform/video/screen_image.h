#pragma once
// The screen as the monitor shows it: one 0xRRGGBB word per pixel.
#include <cstdint>
#include <vector>

namespace platform {

class Machine;

struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row after row, 0x00RRGGBB
};

// 640 x 350 in the graphics mode, 640 x 400 (8 x 16 cells) in the text mode.
void RenderScreenImage(Machine& machine, ScreenImage& image);

}  // namespace platform
