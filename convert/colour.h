#pragma once
// Colours in the spaces the converter works in: sRGB bytes, linear light
// (for resampling and error diffusion) and OKLab (for judging differences).
#include <array>
#include <cstdint>

namespace convert {

struct Linear {
  float r = 0, g = 0, b = 0;
};

struct Lab {
  float l = 0, a = 0, b = 0;
};

// Linear light of each sRGB byte value, for loops over many pixels.
const std::array<float, 256>& SrgbToLinearTable();
inline float SrgbByteToLinear(uint8_t value) { return SrgbToLinearTable()[value]; }
uint8_t LinearToSrgbByte(float value);  // clamped to 0-1 first
Lab LinearToOklab(const Linear& c);
Linear RgbToLinear(uint32_t rgb);  // 0xRRGGBB

inline float DistanceSquared(const Lab& x, const Lab& y) {
  const float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

// The EGA colour (0-63) shown as this 0xRRGGBB, or -1 when none is.
int RgbToEga(uint32_t rgb);

// The 64 EGA colours in both working spaces.
struct EgaColours {
  std::array<Linear, 64> linear{};
  std::array<Lab, 64> lab{};
};
const EgaColours& Ega();

}  // namespace convert
