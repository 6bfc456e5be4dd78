#include "screenshot.h"

#include <gtest/gtest.h>

#include "ega/colours.h"
#include "platform/video/screen_image.h"
#include "platform/video/text_output.h"
#include "platform/video/vga.h"
#include "platform/video/video.h"
#include "tests/e2e/run_scrview.h"
#include "tests/support/machine_fixture.h"

namespace frontend {
namespace {

class ScreenshotTest : public scrview_test::MachineTest {
 protected:
  // The screenshot shows exactly the screen image the window presents, as a 4-bit
  // palette PNG whose palette is the adapter's, in attribute order.
  void ExpectScreenshotIsTheScreenImage() {
    const auto file = root_ / "shot.png";
    WriteScreenshot(*machine_, file);
    platform::ScreenImage image;
    platform::RenderScreenImage(*machine_, image);
    const auto png = scrview_test::ReadPalettePng(file);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->bit_depth, 4);
    EXPECT_EQ(png->attribute_chunk, "");
    ASSERT_EQ(png->width, image.width);
    ASSERT_EQ(png->height, image.height);
    ASSERT_EQ(png->palette.size(), 16u);
    for (int a = 0; a < 16; ++a) {
      EXPECT_EQ(png->palette[a], ega::EgaColourToRgb(platform::VgaOf(*machine_).palette(a))) << a;
    }
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      ASSERT_EQ(png->palette[png->pixels[i]], image.pixels[i])
          << "pixel " << i % 640 << "," << i / 640;
    }
  }
};

TEST_F(ScreenshotTest, GraphicsScreenWithEveryAttributeAndTwoEqualColours) {
  platform::SetGraphicsMode();
  platform::SetPalette(9, 63);  // attribute 15's colour too
  for (int16_t a = 0; a < 16; ++a) {
    platform::FillRectangle(static_cast<int16_t>(a * 40 + 3), a, static_cast<int16_t>(a * 40 + 40),
                            349, a);
  }
  ExpectScreenshotIsTheScreenImage();
  // Equal colours keep their own attributes.
  const auto png = scrview_test::ReadPalettePng(root_ / "shot.png");
  EXPECT_EQ(png->pixels[100 * 640 + 9 * 40 + 10], 9);
  EXPECT_EQ(png->pixels[100 * 640 + 15 * 40 + 10], 15);
}

TEST_F(ScreenshotTest, TextScreenInItsColours) {
  platform::SetTextColours(14, 1);
  platform::Print("Vyber soubor SCR", platform::LineEnd::kNewLine);
  platform::SetTextColours(15, 4);
  platform::Print("\x9f\xa0", platform::LineEnd::kStay);
  ExpectScreenshotIsTheScreenImage();
}

}  // namespace
}  // namespace frontend
