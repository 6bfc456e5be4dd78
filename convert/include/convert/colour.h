#pragma once
// Colours in the spaces the converter works in: sRGB bytes, linear light
// (for resampling and error diffusion) and OKLab, with a toe, for judging
// differences.
#include <array>
#include <cstdint>

namespace convert {

struct Linear {
  float r = 0, g = 0, b = 0;
};

struct Lab {
  float l = 0, a = 0, b = 0;
};

// Linear light of each sRGB byte value, for loops over many pixels. These
// functions throw nothing, and say so: the browser build then calls them
// straight, where it would go through a trampoline for a call that may throw.
const std::array<float, 256>& SrgbToLinearTable() noexcept;
inline float SrgbByteToLinear(uint8_t value) { return SrgbToLinearTable()[value]; }
uint8_t LinearToSrgbByte(float value) noexcept;  // clamped to 0-1 first
Lab LinearToOklab(const Linear& c) noexcept;
Linear RgbToLinear(uint32_t rgb) noexcept;  // 0xRRGGBB

inline float DistanceSquared(const Lab& x, const Lab& y) {
  const float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

// The space in which the converter judges colours: OKLab whose lightness
// has the toe of the Okhsl model, linear near black as CIELAB's L* is.
// Plain OKLab's lightness climbs so steeply out of black that a dark green
// (#002000) lies nearer to dark red (#550000) than to black.
Lab LinearToJudged(const Linear& c) noexcept;

// Weights of a chroma or hue difference against one of lightness, for
// colours of the judging space. A colour that stands for itself, the
// nearest-colour mapping's, weighs them 2.5 times, so that a dark green
// keeps its hue rather than take the dark red of a closer lightness, with
// black in the palette or without (at 2, #001700 still went red); the palette
// search, whose colours are also mixed by dithering, 1.5 times (measured on
// photographs and a ramp through all hues). Error diffusion weighs them
// once: the diffused error carries the hue, and a heavier chroma drew
// patterns into smooth ramps.
constexpr float kNearestChromaWeight = 2.5f;
constexpr float kPaletteChromaWeight = 1.5f;

// Near the grey axis chroma weighs at least kNeutralChromaWeight, falling to
// the weight asked for at kNearNeutralChroma: a grey between two greys of
// the palette then takes one of them, never a colour of nearer lightness
// (the least weight that does so for every grey and every EGA colour is
// 3.2, #005555 against a grey of linear light 0.023), and a nearly grey
// picture gets no speckle of colour. The EGA colours nearest the grey axis
// have a chroma of 0.07.
constexpr float kNeutralChromaWeight = 4.0f;
constexpr float kNearNeutralChroma = 0.04f;
float NeutralChromaWeight(const Lab& c, float chroma_weight) noexcept;

inline float WeightedDifference(const Lab& x, const Lab& y, float chroma_weight) {
  const float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
  return dl * dl + chroma_weight * (da * da + db * db);
}

// The EGA colour (0-63) shown as this 0xRRGGBB, or -1 when none is.
int RgbToEga(uint32_t rgb) noexcept;

// Black, #555555, #AAAAAA and white: the EGA colours with R = G = B.
bool IsNeutralEga(int ega) noexcept;

// The 64 EGA colours in linear light and in the judging space.
struct EgaColours {
  std::array<Linear, 64> linear{};
  std::array<Lab, 64> lab{};    // LinearToJudged
  std::array<Lab, 64> oklab{};  // LinearToOklab
};
const EgaColours& Ega() noexcept;

}  // namespace convert
