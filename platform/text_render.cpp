#include "platform/text_render.h"

#include <algorithm>

#include "platform/machine.h"

namespace platform {

// Until the adapter's fonts are generated, text cells show their background.
void RenderTextScreen(Machine& machine, Frame& frame) {
  const Vga& vga = machine.vga();
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      const uint8_t attr = machine.RawMemory()[0xB8000 + (row * 80 + col) * 2 + 1];
      const uint32_t bg = EgaColourToRgb(vga.palette((attr >> 4) & 7));
      for (int y = 0; y < 16; ++y) {
        std::fill_n(&frame.pixels[static_cast<size_t>((row * 16 + y) * 640 + col * 8)], 8, bg);
      }
    }
  }
}

}  // namespace platform
