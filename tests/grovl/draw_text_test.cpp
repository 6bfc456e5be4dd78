#include "grovl/draw_text.h"

#include <gtest/gtest.h>

#include "grovl/grovl.h"
#include "platform/bios.h"
#include "platform/machine.h"
#include "platform/video/vga.h"
#include "platform/video/vga_ports.h"
#include "platform/video/video.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/screen_reader.h"

namespace {

using scrview_test::ScreenReader;

class DrawTextTest : public scrview_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    platform::SetGraphicsMode();
    // A background that differs from every colour drawn, so a cell left out shows.
    platform::FillRectangle(0, 0, 639, 349, 6);
  }

  void Draw(const std::string& text, int16_t fg, int16_t bg, int16_t row, int16_t column) {
    grovl::DrawText(text, grovl::CurrentFont(), fg, bg, row, column);
  }

  uint8_t MapMask() {
    platform::OutPort(platform::kSequencerIndexPort, platform::kMapMaskRegister);
    return platform::InPort(platform::kSequencerDataPort);
  }

  ScreenReader reader_;
};

struct ColourCase {
  int16_t foreground, background;
  int shown_foreground, shown_background;
};

TEST_F(DrawTextTest, ColourByteGivesEachPlaneItsPattern) {
  const ColourCase cases[] = {
      {14, 1, 14, 1},   {1, 14, 1, 14},  {0, 15, 0, 15},
      {15, 0, 15, 0},   {5, 5, 5, 5},  // equal colours: a solid block
      {18, 1, 2, 1},  // 0x12 | 0x10: the high bits of 18 land in the background nibble
      {0x35, 0, 5, 3},  {0x40, 2, 0, 6},  // 0x40 | 0x20
      {7, 0x1F, 7, 15},                   // only the low 4 bits of the background count
  };
  for (const ColourCase& c : cases) {
    Draw("Ab\x87\xDB ", c.foreground, c.background, 64, 9);
    EXPECT_TRUE(reader_.ShowsText(5, 10, "Ab\x87\xDB ", c.shown_foreground, c.shown_background))
        << "foreground " << c.foreground << ", background " << c.background;
  }
  EXPECT_EQ(reader_.RowText(5, 10, 3), "Ab\x87");
  const scrview_test::Cell solid = reader_.At(5, 10);
  EXPECT_EQ(solid.foreground, 7);  // the last row of the table
}

TEST_F(DrawTextTest, SetsUpTheAdapterItselfAndEndsWithAllPlanesEnabled) {
  platform::OutPort(platform::kGraphicsIndexPort, platform::kBitMaskRegister);
  platform::OutPort(platform::kGraphicsDataPort, 0x00);  // nothing written
  platform::OutPort(platform::kSequencerIndexPort, platform::kMapMaskRegister);
  platform::OutPort(platform::kSequencerDataPort, 0x01);  // plane 0 only
  Draw("Hi", 14, 1, 0, 0);
  EXPECT_TRUE(reader_.ShowsText(1, 1, "Hi", 14, 1));
  EXPECT_EQ(MapMask(), 0x0F);
  EXPECT_EQ(platform::VgaOf(platform::TheMachine()).bit_mask(), 0xFF);
}

TEST_F(DrawTextTest, EmptyTextDrawsNothingButEnablesAllPlanes) {
  platform::OutPort(platform::kSequencerIndexPort, platform::kMapMaskRegister);
  platform::OutPort(platform::kSequencerDataPort, 0x04);
  const uint64_t before = platform::VgaOf(platform::TheMachine()).generation();
  Draw("", 14, 1, 0, 0);
  EXPECT_EQ(platform::VgaOf(platform::TheMachine()).generation(), before);
  EXPECT_EQ(MapMask(), 0x0F);
}

TEST_F(DrawTextTest, WrapsAtColumnCounter80ToSixteenRowsLower) {
  Draw("0123456789", 15, 4, 100, 75);
  EXPECT_TRUE(reader_.ShowsTextAtPixel(100, 75, "01234", 15, 4));
  EXPECT_TRUE(reader_.ShowsTextAtPixel(116, 0, "56789", 15, 4));
  EXPECT_TRUE(reader_.ShowsTextAtPixel(116, 5, " ", 6, 6));  // nothing beyond the text
}

TEST_F(DrawTextTest, Column80StartsAtColumn0OfTheNextTextLine) {
  Draw("X", 15, 4, 0, 80);
  EXPECT_TRUE(reader_.ShowsTextAtPixel(16, 0, "X", 15, 4));
  EXPECT_TRUE(reader_.ShowsTextAtPixel(0, 0, " ", 6, 6));  // not at address 80
}

TEST_F(DrawTextTest, AnyPixelRowIsDrawnExactlyThere) {
  Draw("Row", 10, 0, 37, 3);
  EXPECT_TRUE(reader_.ShowsTextAtPixel(37, 3, "Row", 10, 0));
  for (int x = 24; x < 48; ++x) {
    EXPECT_EQ(platform::ReadPixel(static_cast<int16_t>(x), 36), 6);
    EXPECT_EQ(platform::ReadPixel(static_cast<int16_t>(x), 53), 6);
  }
}

TEST_F(DrawTextTest, ControlCodesAreDrawnAsGlyphs) {
  Draw(std::string("\x00\x0D\x01", 3), 14, 1, 0, 0);
  EXPECT_TRUE(reader_.ShowsText(1, 1, std::string("\x00\x0D\x01", 3), 14, 1));
  EXPECT_EQ(reader_.At(1, 2).character, 0x0D);  // the note glyph, not a line end
  EXPECT_EQ(reader_.At(1, 3).character, 0x01);
}

TEST_F(DrawTextTest, AddressWrapsWithinTheDisplaySegment) {
  // 80 * 819 + 20 = 65540, which is offset 4 of the segment.
  Draw("Z", 12, 3, 819, 20);
  EXPECT_TRUE(reader_.ShowsTextAtPixel(0, 4, "Z", 12, 3));
}

TEST_F(DrawTextTest, ShortFontTakesWholeMissingGlyphsFromTheBuiltInFont) {
  std::string font = grovl::BuiltinFont().substr(0, 16 * 'B' + 8);  // 'A' whole, 'B' half
  for (int r = 0; r < 16; ++r) font[16 * 'A' + r] = static_cast<char>(r % 2 ? 0xAA : 0x55);
  for (int r = 0; r < 8; ++r) font[16 * 'B' + r] = static_cast<char>(0xFF);
  grovl::DrawText("ABz", font, 15, 0, 0, 0);
  const ScreenReader own(font);
  EXPECT_TRUE(own.ShowsText(1, 1, "ABz", 15, 0));
  EXPECT_TRUE(reader_.ShowsText(1, 2, "Bz", 15, 0));  // built-in glyphs
  EXPECT_FALSE(reader_.ShowsText(1, 1, "A", 15, 0));
  grovl::DrawText("Hello", "", 15, 0, 16, 0);  // an empty font: all built-in
  EXPECT_TRUE(reader_.ShowsText(2, 1, "Hello", 15, 0));
}

TEST_F(DrawTextTest, TheSharedFontAndKeyAreFreshOnEveryBoot) {
  grovl::CurrentFont() = "xyz";
  grovl::LastKey() = "k";
  Reboot(platform::TheMachine().config());
  EXPECT_EQ(grovl::CurrentFont(), "");
  EXPECT_EQ(grovl::LastKey(), "");
}

}  // namespace
