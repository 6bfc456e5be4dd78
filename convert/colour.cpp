#include "convert/colour.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ega/colours.h"

namespace convert {
namespace {

constexpr int kEncodeSteps = 4096;  // linear light 0-1 in these steps back to sRGB

float SrgbToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float c) {
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// The cube root to about 1e-6 relative: an estimate from the float's bits,
// then two Newton steps; libm's exact one is much slower, and a colour
// distance needs no more.
float CubeRoot(float x) {
  if (x == 0.0f) return 0.0f;
  const float magnitude = std::fabs(x);
  uint32_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  bits = bits / 3 + 0x2A514067u;
  float y = 0;
  std::memcpy(&y, &bits, sizeof y);
  y = (2.0f * y + magnitude / (y * y)) / 3.0f;
  y = (2.0f * y + magnitude / (y * y)) / 3.0f;
  return x < 0 ? -y : y;
}

}  // namespace

const std::array<float, 256>& SrgbToLinearTable() noexcept {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = SrgbToLinear(static_cast<float>(i) / 255.0f);
    return t;
  }();
  return table;
}

uint8_t LinearToSrgbByte(float value) noexcept {
  static const std::array<uint8_t, kEncodeSteps + 1> table = [] {
    std::array<uint8_t, kEncodeSteps + 1> t{};
    for (int i = 0; i <= kEncodeSteps; ++i) {
      const float srgb = LinearToSrgb(static_cast<float>(i) / kEncodeSteps);
      t[i] = static_cast<uint8_t>(std::lround(std::clamp(srgb, 0.0f, 1.0f) * 255.0f));
    }
    return t;
  }();
  // Rounded half up as lround would, without its call: in double the sum is exact.
  const float clamped = std::min(std::max(value, 0.0f), 1.0f);
  return table[static_cast<size_t>(static_cast<double>(clamped) * kEncodeSteps + 0.5)];
}

Lab LinearToOklab(const Linear& c) noexcept {
  const float l = CubeRoot(0.4122214708f * c.r + 0.5363325363f * c.g + 0.0514459929f * c.b);
  const float m = CubeRoot(0.2119034982f * c.r + 0.6806995451f * c.g + 0.1073969566f * c.b);
  const float s = CubeRoot(0.0883024619f * c.r + 0.2817188376f * c.g + 0.6299787005f * c.b);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

namespace {

// Okhsl's toe: Lr = (k3 L - k1 + sqrt((k3 L - k1)^2 + 4 k2 k3 L)) / 2, Lr(1) = 1.
float Toe(float l) {
  constexpr float kK1 = 0.206f, kK2 = 0.03f, kK3 = (1 + kK1) / (1 + kK2);
  const float x = kK3 * l - kK1;
  return 0.5f * (x + std::sqrt(std::max(0.0f, x * x + 4 * kK2 * kK3 * l)));
}

// The toe from a table, interpolated: its square root in the serial chain of
// error diffusion cost a fifth of the dithering's time. The table spans the
// lightness of every colour that error diffusion may want.
constexpr float kToeFrom = -0.5f, kToeTo = 1.25f;
constexpr int kToeSteps = 2048;

float ToeFromTable(float l) {
  static const std::array<float, kToeSteps + 2> table = [] {
    std::array<float, kToeSteps + 2> t{};
    for (int i = 0; i < kToeSteps + 2; ++i) {
      t[i] = Toe(kToeFrom + (kToeTo - kToeFrom) * static_cast<float>(i) / kToeSteps);
    }
    return t;
  }();
  const float at =
      (std::min(std::max(l, kToeFrom), kToeTo) - kToeFrom) * (kToeSteps / (kToeTo - kToeFrom));
  const auto i = static_cast<size_t>(at);
  const float f = at - static_cast<float>(i);
  return table[i] + f * (table[i + 1] - table[i]);
}

}  // namespace

Lab LinearToJudged(const Linear& c) noexcept {
  Lab lab = LinearToOklab(c);
  lab.l = ToeFromTable(lab.l);
  return lab;
}

Linear RgbToLinear(uint32_t rgb) noexcept {
  return {SrgbByteToLinear(static_cast<uint8_t>(rgb >> 16)),
          SrgbByteToLinear(static_cast<uint8_t>(rgb >> 8)),
          SrgbByteToLinear(static_cast<uint8_t>(rgb))};
}

int RgbToEga(uint32_t rgb) noexcept {
  int ega = 0;
  for (int channel = 0; channel < 3; ++channel) {  // blue, green, red
    const uint32_t value = rgb >> (8 * channel) & 0xFF;
    if (value % 0x55 != 0) return -1;
    const uint32_t level = value / 0x55;  // 0-3: 0xAA the high bit, 0x55 the low one
    ega |= static_cast<int>((level >> 1) << channel | (level & 1) << (channel + 3));
  }
  return ega;
}

float NeutralChromaWeight(const Lab& c, float chroma_weight) noexcept {
  if (chroma_weight >= kNeutralChromaWeight) return chroma_weight;
  const float nearness = 1.0f - std::sqrt(c.a * c.a + c.b * c.b) / kNearNeutralChroma;
  return nearness <= 0 ? chroma_weight
                       : chroma_weight + (kNeutralChromaWeight - chroma_weight) * nearness;
}

bool IsNeutralEga(int ega) noexcept {
  // Each channel's two bits: red 2 and 5, green 1 and 4, blue 0 and 3.
  const int red = (ega >> 2 & 1) | (ega >> 4 & 2), green = (ega >> 1 & 1) | (ega >> 3 & 2),
            blue = (ega & 1) | (ega >> 2 & 2);
  return red == green && green == blue;
}

const EgaColours& Ega() noexcept {
  static const EgaColours colours = [] {
    EgaColours c;
    for (int i = 0; i < 64; ++i) {
      c.linear[i] = RgbToLinear(ega::EgaColourToRgb(static_cast<uint8_t>(i)));
      c.lab[i] = LinearToJudged(c.linear[i]);
      c.oklab[i] = LinearToOklab(c.linear[i]);
    }
    return c;
  }();
  return colours;
}

}  // namespace convert
