#include "text_render.h"

#include <array>

#include "ega/colours.h"
#include "fonts/builtin_fonts.h"
#include "platform/machine.h"
#include "platform/video/vga.h"

namespace platform {

// Each B800 cell (character, attribute) as an 8 x 16 glyph of the adapter's
// font: foreground from the attribute's low 4 bits, background from bits 4-6,
// through the palette. The blink bit (7) shows the character steadily.
void RenderTextScreen(Machine& machine, ScreenImage& image) {
  const Vga& vga = platform::VgaOf(machine);
  std::array<uint32_t, 16> rgb{};
  for (int a = 0; a < 16; ++a) rgb[a] = ega::EgaColourToRgb(vga.palette(a));
  const std::string_view font = fonts::Adapter8x16();
  const uint8_t* cells = machine.RawMemory() + 0xB8000;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      const uint8_t character = cells[(row * 80 + col) * 2];
      const uint8_t attr = cells[(row * 80 + col) * 2 + 1];
      const uint32_t fg = rgb[attr & 15];
      const uint32_t bg = rgb[(attr >> 4) & 7];
      for (int y = 0; y < 16; ++y) {
        const auto bits = static_cast<uint8_t>(font[character * 16 + y]);
        uint32_t* out = &image.pixels[static_cast<size_t>((row * 16 + y) * 640 + col * 8)];
        for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  }
}

}  // namespace platform
