#include "screenshot.h"

#include <array>

#include "convert/png_encoder.h"
#include "ega/colours.h"
#include "ega/planes.h"
#include "ega/screen.h"
#include "platform/video/screen_image.h"
#include "platform/video/vga.h"

namespace frontend {
namespace {

// The text mode's screen as drawn, each pixel given the first attribute of
// its colour: every colour drawn is one of the palette's.
void IndexTextScreen(platform::Machine& machine, convert::IndexedImage& image) {
  platform::ScreenImage screen;
  platform::RenderScreenImage(machine, screen);
  image.width = screen.width;
  image.height = screen.height;
  // An EGA colour's RGB has two bits a channel: 0x00, 0x55, 0xAA or 0xFF.
  auto key = [](uint32_t rgb) {
    return (rgb >> 22 & 3) << 4 | (rgb >> 14 & 3) << 2 | (rgb >> 6 & 3);
  };
  std::array<uint8_t, 64> attribute_of{};
  for (int a = 15; a >= 0; --a) attribute_of[key(image.palette[a])] = static_cast<uint8_t>(a);
  image.pixels.resize(screen.pixels.size());
  for (size_t i = 0; i < screen.pixels.size(); ++i) {
    image.pixels[i] = attribute_of[key(screen.pixels[i])];
  }
}

}  // namespace

void WriteScreenshot(platform::Machine& machine, const std::filesystem::path& file) {
  const platform::Vga& vga = platform::VgaOf(machine);
  convert::IndexedImage image;
  for (int a = 0; a < 16; ++a) image.palette[a] = ega::EgaColourToRgb(vga.palette(a));
  if (vga.mode() == platform::DisplayMode::kGraphics640x350) {
    image.width = ega::kScreenWidth;
    image.height = ega::kScreenHeight;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    ega::PlanesToIndices({vga.plane(0), platform::Vga::kPlaneBytes}, image.pixels.size(),
                         image.pixels.data());
  } else {
    IndexTextScreen(machine, image);
  }
  // Four bits a pixel whatever the screen shows: the form every screenshot has.
  convert::WritePng(image, file, {.palette_bits = convert::PaletteBits::kFour});
}

}  // namespace frontend
