// Frames, boxes and scrolled windows of the adapter's own text, read back from
// the screen as characters and colours: the text mode's cells of B800 and the
// graphics mode's 8 x 14 cells.
#include "grovl/text_frames.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/kamenicky.h"
#include "platform/machine.h"
#include "platform/video/text_output.h"
#include "platform/video/video.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/screen_reader.h"

namespace {

using Picture = std::vector<std::string>;

// The part of the screen the cases draw in: rows 1-7, columns 1-10.
constexpr int kRows = 7;
constexpr int kColumns = 10;

constexpr uint8_t kScreenAttribute = 0x70;  // '.' in 0 on 7 before each case
constexpr float kFg = 14, kBg = 1;          // the frames' colours: attribute 1Eh

// Colours of a cell, as one character of a colour picture.
const std::map<uint8_t, char> kLegend = {
    {kScreenAttribute, '.'}, {0x1E, 'F'}, {0x00, 's'}, {0x07, '-'}, {0x30, '3'}};

std::string Joined(const Picture& rows) {
  std::string text;
  for (const std::string& row : rows) text += "\n" + row;
  return text;
}

class TextFramesTest : public scrview_test::MachineTest {
 protected:
  // Every cell of the case area shows `character` in `attribute`.
  void FillScreen(uint8_t attribute, const std::string& row_characters) {
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const uint32_t cell = 0xB8000 + 2u * static_cast<uint32_t>((row - 1) * 80 + column - 1);
        machine_->Poke(cell, static_cast<uint8_t>(row_characters[static_cast<size_t>(row - 1)]));
        machine_->Poke(cell + 1, attribute);
      }
    }
  }
  void DotScreen() { FillScreen(kScreenAttribute, std::string(kRows, '.')); }

  // The case area as text (UTF-8, so box-drawing characters read as such).
  static std::string Text() {
    Picture rows;
    for (int row = 1; row <= kRows; ++row) {
      rows.push_back(platform::KamenickyToUtf8(scrview_test::TextModeRow(row, 1, kColumns)));
    }
    return Joined(rows);
  }

  // The case area's attributes through kLegend ('?' for any other).
  static std::string Colours() {
    Picture rows;
    for (int row = 1; row <= kRows; ++row) {
      std::string line;
      for (int column = 1; column <= kColumns; ++column) {
        const auto it = kLegend.find(scrview_test::TextModeAttribute(row, column));
        line += it == kLegend.end() ? '?' : it->second;
      }
      rows.push_back(line);
    }
    return Joined(rows);
  }
};

struct Box {
  float top, left, bottom, right;
  friend bool operator==(const Box&, const Box&) = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << b.top << "," << b.left << "," << b.bottom << "," << b.right;
}

TEST_F(TextFramesTest, FramesAreDrawnAndTheirArgumentsWrittenBack) {
  struct Case {
    const char* what;
    Box given;
    std::string options, characters;
    Box written_back;
    std::string options_after, characters_after;
    Picture text, colours;
  };
  // clang-format off
  const Case cases[] = {
      {"a double frame; the inside keeps the screen", {2, 2, 5, 7}, "", "", {2, 2, 5, 7}, "", "", {"..........", ".╔════╗...", ".║....║...", ".║....║...", ".╚════╝...", "..........", ".........."}, {"..........", ".FFFFFF...", ".F....F...", ".F....F...", ".FFFFFF...", "..........", ".........."}},
      {"bottom = top: two lines and no sides", {2, 2, 2, 7}, "", "", {2, 2, 3, 7}, "", "", {"..........", ".╔════╗...", ".╚════╝...", "..........", "..........", "..........", ".........."}, {"..........", ".FFFFFF...", ".FFFFFF...", "..........", "..........", "..........", ".........."}},
      {"right below left: corners only", {2, 5, 4, 3}, "", "", {2, 5, 4, 6}, "", "", {"..........", "....╔╗....", "....║║....", "....╚╝....", "..........", "..........", ".........."}, {"..........", "....FF....", "....FF....", "....FF....", "..........", "..........", ".........."}},
      {"J: single line, the options lower-cased", {2, 2, 4, 5}, "J", "", {2, 2, 4, 5}, "j", "", {"..........", ".┌──┐.....", ".│..│.....", ".└──┘.....", "..........", "..........", ".........."}, {"..........", ".FFFF.....", ".F..F.....", ".FFFF.....", "..........", "..........", ".........."}},
      {"U with two characters: padded with blanks to six", {2, 2, 4, 5}, "Ux", "+-", {2, 2, 4, 5}, "ux", "+-    ", {"..........", ".+-- .....", ". .. .....", ". -- .....", "..........", "..........", ".........."}, {"..........", ".FFFF.....", ".F..F.....", ".FFFF.....", "..........", "..........", ".........."}},
      {"u with nine characters: the first six, the string kept", {2, 2, 4, 5}, "ju", "123456789", {2, 2, 4, 5}, "ju", "123456789", {"..........", ".1223.....", ".4..4.....", ".6225.....", "..........", "..........", ".........."}, {"..........", ".FFFF.....", ".F..F.....", ".FFFF.....", "..........", "..........", ".........."}},
      {"S: the shadow one row below and two columns right, 0 on 0", {2, 2, 4, 5}, "S", "", {2, 2, 4, 5}, "s", "", {"..........", ".╔══╗.....", ".║..║  ...", ".╚══╝  ...", "...    ...", "..........", ".........."}, {"..........", ".FFFF.....", ".F..Fss...", ".FFFFss...", "...ssss...", "..........", ".........."}},
      // Rows 2.5, 3.5, 4.5 of the sides land on 2, 4, 4: the sides overwrite
      // the top corners, and rows 3 and 5 get none.
      {"halves round to even at each use; the side loop counts from 1.5", {1.5f, 2.5f, 5.5f, 6.5f}, "", "", {1.5f, 2.5f, 5.5f, 6.5f}, "", "", {"..........", ".║═══║....", "..........", ".║...║....", "..........", ".╚═══╝....", ".........."}, {"..........", ".FFFFF....", "..........", ".F...F....", "..........", ".FFFFF....", ".........."}},
      // Left 2.5 and right 5.5 give columns 2 and 6 but a line of N(2) = 2;
      // the shadow's side starts at N(6.5) = 6 and its strip at row N(4.5) = 4
      // from column N(4.5) = 4, over the bottom line.
      {"the shadow of a frame at halves", {2, 2.5f, 3.5f, 5.5f}, "s", "", {2, 2.5f, 3.5f, 5.5f}, "s", "", {"..........", ".╔══╗.....", ".....  ...", ".╚═    ...", "..........", "..........", ".........."}, {"..........", ".FFFF.....", ".....ss...", ".FFssss...", "..........", "..........", ".........."}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << ": box " << c.given << " options '" << c.options
                                    << "' characters '" << c.characters << "'");
    DotScreen();
    Box box = c.given;
    std::string options = c.options, characters = c.characters;
    grovl::DrawTextFrame(box.top, box.left, box.bottom, box.right, kFg, kBg, options, characters);
    EXPECT_EQ(box, c.written_back);
    EXPECT_EQ(options, c.options_after);
    EXPECT_EQ(characters, c.characters_after);
    EXPECT_EQ(Text(), Joined(c.text));
    EXPECT_EQ(Colours(), Joined(c.colours));
  }
}

TEST_F(TextFramesTest, FrameIsInItsOwnColoursWhateverWasCurrentAndLeavesThemSet) {
  platform::SetTextColours(7, 0);
  float top = 2, left = 2, bottom = 4, right = 5;
  std::string options, characters;
  grovl::DrawTextFrame(top, left, bottom, right, kFg, kBg, options, characters);
  EXPECT_EQ(scrview_test::TextModeAttribute(2, 2), 0x1E);
  EXPECT_EQ(platform::TextForeground(), 14);
  EXPECT_EQ(platform::TextBackground(), 1);
  // The position stays after the last string printed, the bottom line.
  EXPECT_EQ(platform::TextRow(), 4);
  EXPECT_EQ(platform::TextColumn(), 6);

  options = "s";
  grovl::DrawTextFrame(top, left, bottom, right, kFg, kBg, options, characters);
  EXPECT_EQ(platform::TextForeground(), 14);  // back from the shadow's 0 on 0
  EXPECT_EQ(platform::TextBackground(), 1);
  EXPECT_EQ(platform::TextRow(), 5);  // after the shadow's strip
  EXPECT_EQ(platform::TextColumn(), 8);
}

// Every print starts on the grid; what it prints past column 80 goes on at
// the start of the next row, as all printing does.
TEST_F(TextFramesTest, LinesPastColumnEightyWrapAndStartsOffTheGridAreRefused) {
  struct Case {
    const char* what;
    bool frame;  // else a filled box
    Box box;
    std::string options;
    bool refused;
    int row;  // with what the next row shows from column 1
    std::string wrapped;
  };
  const Case cases[] = {
      {"a frame of two lines", true, {2, 78, 3, 82}, "u", false, 3, "-+"},
      {"its bottom line", true, {2, 78, 3, 82}, "u", false, 4, "-+"},
      {"a frame whose side lies off the grid", true, {2, 78, 4, 82}, "u", true, 0, ""},
      {"a frame's shadow off the grid", true, {2, 70, 3, 80}, "us", true, 0, ""},
      {"a frame left of column 1", true, {2, 0, 3, 5}, "u", true, 0, ""},
      {"a frame below row 25", true, {25, 2, 26, 5}, "u", true, 0, ""},
      {"a box", false, {2, 79, 3, 83}, "u", false, 3, "###"},
      {"a box starting past column 80", false, {2, 81, 3, 83}, "u", true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::SetTextMode();
    Box box = c.box;
    std::string options = c.options, characters = "+-+|++", fill = "#";
    bool refused = false;
    try {
      if (c.frame) {
        grovl::DrawTextFrame(box.top, box.left, box.bottom, box.right, kFg, kBg, options,
                             characters);
      } else {
        grovl::FillTextBox(box.top, box.left, box.bottom, box.right, kFg, kBg, options, fill);
      }
    } catch (const platform::RuntimeError& error) {
      EXPECT_STREQ(error.what(), "Illegal function call");
      refused = true;
    }
    EXPECT_EQ(refused, c.refused);
    if (!c.refused) {
      EXPECT_EQ(scrview_test::TextModeRow(c.row, 1, static_cast<int>(c.wrapped.size())), c.wrapped);
    }
  }
}

TEST_F(TextFramesTest, BoxesAreFilledAndShadowedWithTheirCharacter) {
  const Picture kUntouched(kRows, std::string(kColumns, '.'));
  struct Case {
    const char* what;
    Box box;
    std::string options, fill;
    std::string options_after, fill_after;
    Picture text, colours;
  };
  // clang-format off
  const Case cases[] = {
      {"u: the rectangle in the first character of the fill", {2, 2, 3, 4}, "u", "xyz", "u", "x", {"..........", ".xxx......", ".xxx......", "..........", "..........", "..........", ".........."}, {"..........", ".FFF......", ".FFF......", "..........", "..........", "..........", ".........."}},
      {"an empty fill is a blank", {2, 2, 3, 4}, "U", "", "u", " ", {"..........", ".   ......", ".   ......", "..........", "..........", "..........", ".........."}, {"..........", ".FFF......", ".FFF......", "..........", "..........", "..........", ".........."}},
      {"s: only the shadow, in the fill character and the colours", {2, 2, 3, 4}, "s", "\xB1", "s", "\xB1", {"..........", "..........", "....▒▒....", "...▒▒▒....", "..........", "..........", ".........."}, {"..........", "..........", "....FF....", "...FFF....", "..........", "..........", ".........."}},
      {"SU: the shadow and the rectangle", {2, 2, 3, 4}, "SU", "#", "su", "#", {"..........", ".###......", ".#####....", "...###....", "..........", "..........", ".........."}, {"..........", ".FFF......", ".FFFFF....", "...FFF....", "..........", "..........", ".........."}},
      {"neither letter: nothing drawn, the fill still cut", {2, 2, 3, 4}, "xQ", "ab", "xq", "a", kUntouched, kUntouched},
      {"right = left - 1: rows of no width", {2, 4, 3, 3}, "u", "o", "u", "o", kUntouched, kUntouched},
      // Rows 2.5, 3.5, 4.5 land on 2, 4, 4; width N(3.5 - 2 + 1) = 2.
      {"rows at halves: two loop steps on row 4, none on row 3", {2.5f, 2, 4.5f, 3.5f}, "u", "o", "u", "o", {"..........", ".oo.......", "..........", ".oo.......", "..........", "..........", ".........."}, {"..........", ".FF.......", "..........", ".FF.......", "..........", "..........", ".........."}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << ": box " << c.box << " options '" << c.options
                                    << "' fill '" << scrview_test::Printable(c.fill) << "'");
    DotScreen();
    std::string options = c.options, fill = c.fill;
    grovl::FillTextBox(c.box.top, c.box.left, c.box.bottom, c.box.right, kFg, kBg, options, fill);
    EXPECT_EQ(options, c.options_after);
    EXPECT_EQ(fill, c.fill_after);
    EXPECT_EQ(Text(), Joined(c.text));
    EXPECT_EQ(Colours(), Joined(c.colours));
  }
}

TEST_F(TextFramesTest, WindowsScrollUpAndDownOrClearThroughTheBios) {
  struct Case {
    const char* what;
    Box box;
    float lines, colour;
    Box box_after;
    float lines_after, colour_after;
    Picture text, colours;
  };
  // Before each case row r holds ten letters 'A' + r - 1 in 7 on 0; the
  // window is rows 2-5, columns 3-6 unless a case says otherwise.
  const Picture kCleared = {"AAAAAAAAAA", "BB    BBBB", "CC    CCCC", "DD    DDDD",
                            "EE    EEEE", "FFFFFFFFFF", "GGGGGGGGGG"};
  const Picture kClearedColours = {"----------", "--3333----", "--3333----", "--3333----",
                                   "--3333----", "----------", "----------"};
  const Picture kUpOne = {"AAAAAAAAAA", "BBCCCCBBBB", "CCDDDDCCCC", "DDEEEEDDDD",
                          "EE    EEEE", "FFFFFFFFFF", "GGGGGGGGGG"};
  const Picture kUpOneInBlack = {"----------", "----------", "----------", "----------",
                                 "--ssss----", "----------", "----------"};
  // clang-format off
  const Case cases[] = {
      {"up 1", {2, 3, 5, 6}, 1, 3, {2, 3, 5, 6}, 1, 3, {"AAAAAAAAAA", "BBCCCCBBBB", "CCDDDDCCCC", "DDEEEEDDDD", "EE    EEEE", "FFFFFFFFFF", "GGGGGGGGGG"}, {"----------", "----------", "----------", "----------", "--3333----", "----------", "----------"}},
      {"lines -3: down 3, the variable holds 3", {2, 3, 5, 6}, -3, 3, {2, 3, 5, 6}, 3, 3, {"AAAAAAAAAA", "BB    BBBB", "CC    CCCC", "DD    DDDD", "EEBBBBEEEE", "FFFFFFFFFF", "GGGGGGGGGG"}, {"----------", "--3333----", "--3333----", "--3333----", "----------", "----------", "----------"}},
      {"lines 0 clears", {2, 3, 5, 6}, 0, 3, {2, 3, 5, 6}, 0, 3, kCleared, kClearedColours},
      {"lines 300 clears, the variable holds 0", {2, 3, 5, 6}, 300, 3, {2, 3, 5, 6}, 0, 3, kCleared, kClearedColours},
      {"lines -300: 300, then 0, clears", {2, 3, 5, 6}, -300, 3, {2, 3, 5, 6}, 0, 3, kCleared, kClearedColours},
      {"colour 20 blanks in background 0, the variable holds 0", {2, 3, 5, 6}, 1, 20, {2, 3, 5, 6}, 1, 0, kUpOne, kUpOneInBlack},
      {"colour -1 becomes 0", {2, 3, 5, 6}, 1, -1, {2, 3, 5, 6}, 1, 0, kUpOne, kUpOneInBlack},
      {"top 0 and left 300 become 1", {0, 300, 3, 4}, 1, 3, {1, 1, 3, 4}, 1, 3, {"BBBBAAAAAA", "CCCCBBBBBB", "    CCCCCC", "DDDDDDDDDD", "EEEEEEEEEE", "FFFFFFFFFF", "GGGGGGGGGG"}, {"----------", "----------", "3333------", "----------", "----------", "----------", "----------"}},
      {"bottom 256.5 becomes 1: the window ends above its top, nothing moves", {2, 3, 256.5f, 6}, 1, 3, {2, 3, 1, 6}, 1, 3, {"AAAAAAAAAA", "BBBBBBBBBB", "CCCCCCCCCC", "DDDDDDDDDD", "EEEEEEEEEE", "FFFFFFFFFF", "GGGGGGGGGG"}, {"----------", "----------", "----------", "----------", "----------", "----------", "----------"}},
      // CH = N(1.5) = 2 and DH = N(4.5) = 4: rows 3-5; AL = N(1.5) = 2.
      {"halves round to even", {2.5f, 3, 5.5f, 6}, 1.5f, 3, {2.5f, 3, 5.5f, 6}, 1.5f, 3, {"AAAAAAAAAA", "BBBBBBBBBB", "CCEEEECCCC", "DD    DDDD", "EE    EEEE", "FFFFFFFFFF", "GGGGGGGGGG"}, {"----------", "----------", "----------", "--3333----", "--3333----", "----------", "----------"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.what << ": box " << c.box << " lines " << c.lines << " colour " << c.colour);
    FillScreen(0x07, "ABCDEFG");
    Box box = c.box;
    float lines = c.lines, colour = c.colour;
    grovl::ScrollTextWindow(box.top, box.left, box.bottom, box.right, lines, colour);
    EXPECT_EQ(box, c.box_after);
    EXPECT_EQ(lines, c.lines_after);
    EXPECT_EQ(colour, c.colour_after);
    EXPECT_EQ(Text(), Joined(c.text));
    EXPECT_EQ(Colours(), Joined(c.colours));
  }
}

// The graphics mode: the same output drawn in 8 x 14 cells into the planes.
class GraphicsTextFramesTest : public scrview_test::MachineTest {
 protected:
  static constexpr int kScreen = 6;  // a colour the cases do not draw with
  void SetUp() override {
    MachineTest::SetUp();
    platform::SetGraphicsMode();
    platform::FillRectangle(0, 0, 639, 349, kScreen);
  }
  scrview_test::ScreenReader reader_ = scrview_test::AdapterTextReader();
};

TEST_F(GraphicsTextFramesTest, FrameWithShadowAndBoxAreDrawnInTheirColours) {
  float top = 3, left = 10, bottom = 6, right = 20;
  std::string options = "s", characters;
  grovl::DrawTextFrame(top, left, bottom, right, 15, 4, options, characters);
  EXPECT_TRUE(reader_.ShowsText(3, 10, "\xC9" + std::string(9, '\xCD') + "\xBB", 15, 4));
  EXPECT_TRUE(reader_.ShowsText(4, 10, "\xBA", 15, 4));
  EXPECT_TRUE(reader_.ShowsText(4, 11, std::string(9, ' '), kScreen, kScreen));  // inside kept
  EXPECT_TRUE(reader_.ShowsText(5, 20, "\xBA", 15, 4));
  EXPECT_TRUE(reader_.ShowsText(6, 10, "\xC8" + std::string(9, '\xCD') + "\xBC", 15, 4));
  for (int row = 4; row <= 6; ++row) {
    EXPECT_TRUE(reader_.ShowsText(row, 21, "  ", 0, 0)) << "row " << row;
  }
  EXPECT_TRUE(reader_.ShowsText(7, 12, std::string(11, ' '), 0, 0));
  EXPECT_TRUE(reader_.ShowsText(7, 11, " ", kScreen, kScreen));
  EXPECT_TRUE(reader_.ShowsText(3, 21, "  ", kScreen, kScreen));

  // Colours above 7 are backgrounds of the graphics mode.
  options = "u";
  std::string fill = "\xB0";
  grovl::FillTextBox(4, 11, 5, 19, 3, 9, options, fill);
  EXPECT_TRUE(reader_.ShowsText(4, 11, std::string(9, '\xB0'), 3, 9));
  EXPECT_TRUE(reader_.ShowsText(5, 11, std::string(9, '\xB0'), 3, 9));
}

TEST_F(GraphicsTextFramesTest, WindowScrollsItsCellsAndBlanksInTheColour) {
  for (int16_t row = 1; row <= 4; ++row) {
    platform::SetTextPosition(row, 1);
    platform::Print(std::string(8, static_cast<char>('A' + row - 1)), platform::LineEnd::kStay);
  }
  float top = 1, left = 3, bottom = 4, right = 6, lines = -1, colour = 12;
  grovl::ScrollTextWindow(top, left, bottom, right, lines, colour);
  EXPECT_EQ(reader_.RowText(1, 1, 8), "AA    AA");
  EXPECT_TRUE(reader_.ShowsText(1, 3, "    ", 12, 12));
  EXPECT_EQ(reader_.RowText(2, 1, 8), "BBAAAABB");
  EXPECT_EQ(reader_.RowText(4, 1, 8), "DDCCCCDD");
  EXPECT_EQ(lines, 1);
}

}  // namespace
