#pragma once
// Planes to pixels: bit 7 - k of byte i of plane p is bit p of the attribute
// of pixel 8 i + k.
#include <array>
#include <cstddef>
#include <cstdint>

namespace ega {

// Four planes in one block, plane 0 first: plane p starts `stride` bytes
// after plane p - 1, as in an SCR file (28000) and in the adapter (65536).
struct Planes {
  const uint8_t* first = nullptr;
  size_t stride = 0;
};

// The attributes of `pixel_count` pixels (a multiple of 8), one a byte.
void PlanesToIndices(const Planes& planes, size_t pixel_count, uint8_t* indices);

// The same pixels as 0xRRGGBB words, attribute a shown as rgb[a]. Sixteen
// pixels at a time where the processor has SSSE3.
void PlanesToRgb(const Planes& planes, const std::array<uint32_t, 16>& rgb, size_t pixel_count,
                 uint32_t* pixels);

}  // namespace ega
