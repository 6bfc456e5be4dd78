#include "platform/video/screen_image.h"

#include <array>

#include "ega/colours.h"
#include "ega/planes.h"
#include "ega/screen.h"
#include "platform/machine.h"
#include "platform/video/text_render.h"
#include "platform/video/vga.h"

namespace platform {
namespace {

constexpr int kTextModeHeight = 400;  // 25 rows of 8 x 16 cells

void RenderGraphics(const Vga& vga, Frame& frame) {
  std::array<uint32_t, 16> rgb{};
  for (int a = 0; a < 16; ++a) rgb[a] = ega::EgaColourToRgb(vga.palette(a));
  ega::PlanesToRgb({vga.plane(0), Vga::kPlaneBytes}, rgb, frame.pixels.size(), frame.pixels.data());
}

}  // namespace

void RenderFrame(Machine& machine, Frame& frame) {
  const Vga& vga = platform::VgaOf(machine);
  const bool graphics = vga.mode() == DisplayMode::kGraphics640x350;
  frame.width = ega::kScreenWidth;  // 80 text cells of 8 pixels as well
  frame.height = graphics ? ega::kScreenHeight : kTextModeHeight;
  frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
  if (graphics) {
    RenderGraphics(vga, frame);
  } else {
    RenderTextScreen(machine, frame);
  }
}

}  // namespace platform
