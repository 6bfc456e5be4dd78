#pragma once
// The 64 EGA colours as RGB, and the palette that a mode set gives the 16
// attributes.
#include <array>
#include <cstdint>

namespace ega {

inline constexpr int kMaxColour = 63;

// The mode set's palette: attribute a shows this EGA colour.
inline constexpr std::array<uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                            56, 57, 58, 59, 60, 61, 62, 63};

// EGA colour 0-63 as 0xRRGGBB: bits 0-2 blue, green, red at 0xAA, bits 3-5 at 0x55.
constexpr uint32_t EgaColourToRgb(uint8_t colour) {
  auto channel = [colour](int high_bit, int low_bit) -> uint32_t {
    return ((colour >> high_bit) & 1u) * 0xAA + ((colour >> low_bit) & 1u) * 0x55;
  };
  return (channel(2, 5) << 16) | (channel(1, 4) << 8) | channel(0, 3);
}

}  // namespace ega
