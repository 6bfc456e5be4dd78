#include "platform/frame.h"

#include <array>

#include "platform/machine.h"
#include "platform/text_render.h"

namespace platform {
namespace {

// spread[b] has bit i of b as the lowest bit of byte 7 - i, so byte k is pixel k.
constexpr std::array<uint64_t, 256> MakeSpread() {
  std::array<uint64_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
      if (b & (0x80 >> i)) v |= uint64_t{1} << (8 * i);
    }
    table[b] = v;
  }
  return table;
}
constexpr std::array<uint64_t, 256> kSpread = MakeSpread();

void RenderGraphics(const Vga& vga, Frame& frame) {
  std::array<uint32_t, 16> rgb{};
  for (int a = 0; a < 16; ++a) rgb[a] = EgaColourToRgb(vga.palette(a));
  const uint8_t* p0 = vga.plane(0);
  const uint8_t* p1 = vga.plane(1);
  const uint8_t* p2 = vga.plane(2);
  const uint8_t* p3 = vga.plane(3);
  uint32_t* out = frame.pixels.data();
  constexpr int kBytes = Vga::kBytesPerRow * Vga::kHeight;
  for (int i = 0; i < kBytes; ++i) {
    const uint64_t attrs = kSpread[p0[i]] | kSpread[p1[i]] << 1 | kSpread[p2[i]] << 2 |
                           kSpread[p3[i]] << 3;
    for (int k = 0; k < 8; ++k) out[k] = rgb[(attrs >> (8 * k)) & 15];
    out += 8;
  }
}

}  // namespace

void RenderFrame(Machine& machine, Frame& frame) {
  const Vga& vga = machine.vga();
  frame.width = 640;
  frame.height = vga.mode() == DisplayMode::kGraphics640x350 ? 350 : 400;
  frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
  if (vga.mode() == DisplayMode::kGraphics640x350) {
    RenderGraphics(vga, frame);
  } else {
    RenderTextScreen(machine, frame);
  }
}

}  // namespace platform
