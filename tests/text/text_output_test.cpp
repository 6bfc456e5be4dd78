#include "platform/video/text_output.h"

#include <gtest/gtest.h>

#include <functional>

#include "fonts/builtin_fonts.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/registers.h"
#include "platform/video/screen_image.h"
#include "platform/video/video.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/screen_reader.h"

namespace {

using platform::LineEnd;
using scrview_test::TextModeAttribute;
using scrview_test::TextModeRow;

class TextOutputTest : public scrview_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    platform::SetTextMode();
  }
  // Row r starts with the letter 'a' + r - 1, the rest of it blank.
  void MarkRows() {
    for (int16_t r = 1; r <= 25; ++r) {
      platform::SetTextPosition(r, 1);
      platform::Print(std::string(1, static_cast<char>('a' + r - 1)), LineEnd::kStay);
    }
  }
  void ExpectPosition(int row, int column) {
    EXPECT_EQ(platform::TextRow(), row);
    EXPECT_EQ(platform::TextColumn(), column);
  }
};

void ExpectIllegal(const std::function<void()>& call, const char* what) {
  try {
    call();
    ADD_FAILURE() << what << " was accepted";
  } catch (const platform::RuntimeError& e) {
    EXPECT_STREQ(e.what(), "Illegal function call") << what;
  }
}

TEST_F(TextOutputTest, PrintWritesCharactersAndAttributesAndMovesThePosition) {
  platform::SetTextPosition(3, 5);
  platform::SetTextColours(14, 1);
  platform::Print("Ahoj", LineEnd::kStay);
  EXPECT_EQ(TextModeRow(3, 5, 4), "Ahoj");
  EXPECT_EQ(TextModeAttribute(3, 5), 0x1E);
  EXPECT_EQ(TextModeAttribute(3, 9), 0x07);
  ExpectPosition(3, 9);
  platform::SetTextColours(16 + 2, 7);  // blinking green on white
  platform::Print("!", LineEnd::kNewLine);
  EXPECT_EQ(TextModeAttribute(3, 9), 0xF2);
  ExpectPosition(4, 1);
}

TEST_F(TextOutputTest, RefusesPositionsColoursAndWindowsOutOfRange) {
  using platform::SetTextColours, platform::SetTextPosition, platform::SetTextWindow;
  ExpectIllegal([] { SetTextPosition(0, 1); }, "row 0");
  ExpectIllegal([] { SetTextPosition(26, 1); }, "row 26");
  ExpectIllegal([] { SetTextPosition(1, 0); }, "column 0");
  ExpectIllegal([] { SetTextPosition(1, 81); }, "column 81");
  ExpectIllegal([] { SetTextColours(32, 0); }, "text foreground 32");
  ExpectIllegal([] { SetTextColours(-1, 0); }, "text foreground -1");
  ExpectIllegal([] { SetTextColours(7, 8); }, "text background 8");
  ExpectIllegal([] { SetTextWindow(0, 5); }, "window from row 0");
  ExpectIllegal([] { SetTextWindow(5, 26); }, "window to row 26");
  ExpectIllegal([] { SetTextWindow(6, 5); }, "window upside down");
  platform::SetGraphicsMode();
  ExpectIllegal([] { SetTextColours(16, 0); }, "graphics foreground 16");
  ExpectIllegal([] { SetTextColours(0, 16); }, "graphics background 16");
  platform::SetTextColours(15, 15);
  platform::SetTextPosition(25, 80);
  ExpectPosition(25, 80);
}

TEST_F(TextOutputTest, TextPastColumn80GoesOnAtTheNextLine) {
  platform::SetTextPosition(2, 79);
  platform::Print("abc", LineEnd::kStay);
  EXPECT_EQ(TextModeRow(2, 79, 2), "ab");
  EXPECT_EQ(TextModeRow(3, 1, 1), "c");
  ExpectPosition(3, 2);
  // A full line and its line end make one step down, not two.
  platform::SetTextPosition(5, 1);
  platform::Print(std::string(80, 'x'), LineEnd::kNewLine);
  ExpectPosition(6, 1);
}

TEST_F(TextOutputTest, LastRowScrollsOnlyWhenTheTextGoesOnBelowIt) {
  MarkRows();
  platform::SetTextPosition(25, 80);
  platform::Print("z", LineEnd::kStay);  // fills the very last cell: nothing moves
  EXPECT_EQ(TextModeRow(1, 1, 1), "a");
  EXPECT_EQ(TextModeRow(25, 80, 1), "z");
  platform::Print("!", LineEnd::kStay);  // now the screen scrolls
  EXPECT_EQ(TextModeRow(1, 1, 1), "b");
  EXPECT_EQ(TextModeRow(24, 1, 1), "y");
  EXPECT_EQ(TextModeRow(24, 80, 1), "z");
  EXPECT_EQ(TextModeRow(25, 1, 2), "! ");
  ExpectPosition(25, 2);
}

TEST_F(TextOutputTest, WindowScrollsAndKeepsTheRowsOutsideIt) {
  MarkRows();
  platform::SetTextWindow(5, 10);
  ExpectPosition(5, 1);
  EXPECT_EQ(platform::TextWindowTop(), 5);
  EXPECT_EQ(platform::TextWindowBottom(), 10);
  platform::SetTextColours(7, 4);
  platform::SetTextPosition(10, 3);
  platform::Print("end", LineEnd::kNewLine);
  ExpectPosition(10, 1);
  EXPECT_EQ(TextModeRow(4, 1, 1), "d");
  EXPECT_EQ(TextModeRow(5, 1, 1), "f");
  EXPECT_EQ(TextModeRow(9, 1, 5), "j end");
  EXPECT_EQ(TextModeRow(10, 1, 1), " ");
  EXPECT_EQ(TextModeAttribute(10, 1), 0x47);  // blank in the current colours
  EXPECT_EQ(TextModeRow(11, 1, 1), "k");
  platform::ResetTextWindow();
  EXPECT_EQ(platform::TextWindowBottom(), 25);
}

struct ScrollCase {
  const char* name;
  uint16_t ax;                  // AH function, AL lines
  const char* rows;             // first letters of rows 1-8 afterwards ('.' blank)
  const char* columns_outside;  // column 11 of rows 1-8: never moved
};

TEST_F(TextOutputTest, BiosScrollMovesTheBlockAndBlanksNewLines) {
  // clang-format off
  const ScrollCase cases[] = {
      {"up 1",                 0x0601, "abdef.gh", "abcdefgh"},
      {"up 2",                 0x0602, "abef..gh", "abcdefgh"},
      {"down 1",               0x0701, "ab.cdegh", "abcdefgh"},
      {"clear",                0x0600, "ab....gh", "abcdefgh"},
      {"more lines than rows", 0x0709, "ab....gh", "abcdefgh"},
  };
  // clang-format on
  for (const ScrollCase& c : cases) {
    platform::SetTextMode();
    for (int16_t r = 1; r <= 8; ++r) {
      const std::string letter(1, static_cast<char>('a' + r - 1));
      platform::SetTextPosition(r, 1);
      platform::Print(std::string(10, letter[0]) + letter, LineEnd::kStay);
    }
    platform::Registers regs;
    regs.ax = c.ax;
    regs.bx = 0x2E00;  // BH: yellow on green
    regs.cx = 0x0200;  // rows 3-6 (0-based 2-5), columns 1-10 (0-9)
    regs.dx = 0x0509;
    platform::Interrupt(0x10, regs);
    EXPECT_EQ(regs.flags & platform::kCarryFlag, 0) << c.name;
    std::string rows, outside;
    for (int r = 1; r <= 8; ++r) {
      const char ch = TextModeRow(r, 1, 1)[0];
      rows += ch == ' ' ? '.' : ch;
      outside += TextModeRow(r, 11, 1);
      if (ch == ' ') {
        EXPECT_EQ(TextModeAttribute(r, 10), 0x2E) << c.name << ", row " << r;
      }
    }
    EXPECT_EQ(rows, c.rows) << c.name;
    EXPECT_EQ(outside, c.columns_outside) << c.name;
  }
}

TEST_F(TextOutputTest, BiosCursorPositionAndShape) {
  platform::Registers set;
  set.ax = 0x0200;
  set.dx = 0x0A27;  // row 10, column 39 (0-based)
  platform::Interrupt(0x10, set);
  ExpectPosition(11, 40);
  platform::SetCursorShape(1, 0, 7);
  platform::Registers read;
  read.ax = 0x0300;
  platform::Interrupt(0x10, read);
  EXPECT_EQ(read.dx, 0x0A27);
  EXPECT_EQ(read.cx, 0x0007);
  platform::Registers unknown;
  unknown.ax = 0x4F00;
  platform::Interrupt(0x10, unknown);
  EXPECT_EQ(unknown.flags & platform::kCarryFlag, platform::kCarryFlag);
}

TEST_F(TextOutputTest, GraphicsModeDraws8x14CellsAndScrollsThem) {
  platform::SetGraphicsMode();
  ExpectPosition(1, 1);  // a mode change starts the text output afresh
  EXPECT_EQ(platform::TextForeground(), 15);
  platform::SetTextColours(14, 1);
  platform::SetTextPosition(2, 3);
  platform::Print("Text", LineEnd::kStay);
  const scrview_test::ScreenReader reader = scrview_test::AdapterTextReader();
  EXPECT_TRUE(reader.ShowsText(2, 3, "Text", 14, 1));
  EXPECT_EQ(reader.RowText(2, 3, 4), "Text");
  platform::SetTextPosition(25, 1);
  platform::Print("Last", LineEnd::kNewLine);
  EXPECT_TRUE(reader.ShowsText(1, 3, "Text", 14, 1));
  EXPECT_TRUE(reader.ShowsText(24, 1, "Last", 14, 1));
  EXPECT_EQ(reader.At(25, 1).background, 1);  // the new line in the background colour
  EXPECT_EQ(platform::ReadPixel(0, 349), 1);
}

TEST_F(TextOutputTest, TextModeScreenImageShowsCellsWithTheAdapterFont) {
  platform::SetPalette(1, 0x3F);  // attribute 1 shows white, attribute 4 red
  platform::SetTextColours(1, 4);
  platform::SetTextPosition(2, 2);
  platform::Print("A", LineEnd::kStay);
  platform::ScreenImage image;
  platform::RenderScreenImage(*machine_, image);
  ASSERT_EQ(image.height, 400);
  const std::string_view font = fonts::Adapter8x16();
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool set = static_cast<uint8_t>(font['A' * 16 + y]) & (0x80 >> x);
      EXPECT_EQ(image.pixels[static_cast<size_t>((16 + y) * 640 + 8 + x)],
                set ? 0xFFFFFFu : 0xAA0000u)
          << "pixel " << x << ", line " << y;
    }
  }
}

// The BIOS mode set homes the cursor, also when the mode is the one in use
// or when the mode went away and came back since the text output was used.
TEST_F(TextOutputTest, EveryModeSetStartsTheTextOutputAfresh) {
  const struct {
    const char* name;
    void (*set_modes)();
  } rows[] = {
      {"text mode again", [] { platform::SetTextMode(); }},
      {"graphics and back",
       [] {
         platform::SetGraphicsMode();
         platform::SetTextMode();
       }},
  };
  for (const auto& row : rows) {
    platform::SetTextMode();
    platform::SetTextWindow(4, 9);
    platform::SetTextPosition(7, 7);
    platform::SetTextColours(3, 3);
    row.set_modes();
    SCOPED_TRACE(row.name);
    ExpectPosition(1, 1);
    EXPECT_EQ(platform::TextForeground(), 7);
    EXPECT_EQ(platform::TextBackground(), 0);
    EXPECT_EQ(platform::TextWindowTop(), 1);
  }
}

TEST_F(TextOutputTest, StateIsFreshOnEveryBoot) {
  platform::SetTextPosition(7, 7);
  platform::SetTextColours(3, 3);
  platform::SetTextWindow(4, 9);
  Reboot(platform::TheMachine().config());
  ExpectPosition(1, 1);
  EXPECT_EQ(platform::TextForeground(), 7);
  EXPECT_EQ(platform::TextBackground(), 0);
  EXPECT_EQ(platform::TextWindowTop(), 1);
}

}  // namespace
