/*
 * Turns the adapter's present display state into a picture of RGB words. The display mode picks
 * the height and the renderer, and the buffer is sized before the renderer fills it.
 */
#include "platform/video/screen_image.h"

#include <array>

#include "ega/colours.h"
#include "ega/planes.h"
#include "ega/screen.h"
#include "platform/machine.h"
#include "platform/video/vga.h"
#include "text_render.h"

namespace platform {
namespace {

constexpr int kTextModeHeight = 400;  // 25 rows of 8 x 16 cells

void RenderGraphics(const Vga& vga, ScreenImage& image) {
  std::array<uint32_t, 16> rgb{};
  // The planes hold attributes, not colours, so a palette change alone recolours the next picture.
  for (int a = 0; a < 16; ++a) rgb[a] = ega::EgaColourToRgb(vga.palette(a));
  ega::PlanesToRgb({vga.plane(0), Vga::kPlaneBytes}, rgb, image.pixels.size(), image.pixels.data());
}

}  // namespace

void RenderScreenImage(Machine& machine, ScreenImage& image) {
  const Vga& vga = platform::VgaOf(machine);
  const bool graphics = vga.mode() == DisplayMode::kGraphics640x350;
  image.width = ega::kScreenWidth;  // 80 text cells of 8 pixels as well
  image.height = graphics ? ega::kScreenHeight : kTextModeHeight;
  // Sized first because the graphics renderer passes this size on as its pixel count.
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  if (graphics) {
    RenderGraphics(vga, image);
  } else {
    RenderTextScreen(machine, image);
  }
}

}  // namespace platform
