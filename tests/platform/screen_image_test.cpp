// The screen image that the window and the screenshots show: every pixel in its
// palette colour.
#include "platform/video/screen_image.h"

#include <gtest/gtest.h>

#include "ega/colours.h"
#include "platform/machine.h"
#include "platform/video/vga.h"
#include "platform/video/video.h"
#include "tests/support/machine_fixture.h"

namespace {

class ScreenImageTest : public scrview_test::MachineTest {};

TEST_F(ScreenImageTest, EveryPixelShowsItsAttributesPaletteColour) {
  platform::SetGraphicsMode();
  platform::Vga& vga = platform::VgaOf(*machine_);
  for (int p = 0; p < 4; ++p) {
    for (int i = 0; i < 28000; ++i) vga.plane(p)[i] = static_cast<uint8_t>(i * (p + 3) + p * 77);
  }
  const uint8_t palette[16] = {63, 1, 20, 7, 56, 9, 18, 27, 36, 45, 54, 0, 2, 4, 5, 3};
  for (int a = 0; a < 16; ++a) platform::SetPalette(static_cast<int16_t>(a), palette[a]);
  platform::ScreenImage image;
  platform::RenderScreenImage(*machine_, image);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 350);
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(image.pixels[static_cast<size_t>(y * 640 + x)],
                ega::EgaColourToRgb(palette[vga.Pixel(x, y)]))
          << "pixel " << x << "," << y;
    }
  }
}

}  // namespace
