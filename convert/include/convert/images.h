#pragma once
// The pictures that the converter passes between its steps.
#include <array>
#include <cstdint>
#include <vector>

namespace convert {

// At most 16 colours, one index per pixel: what an SCR picture or a screen holds.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::array<uint32_t, 16> palette{};  // 0xRRGGBB of each index
  std::vector<uint8_t> pixels;         // row after row, one index 0-15 per pixel
};

// Any colours: 8-bit sRGB, three bytes a pixel, row after row.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

}  // namespace convert
