#include "grovl/list_select.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "grovl/grovl.h"
#include "platform/bios.h"
#include "platform/machine.h"
#include "platform/video/text_output.h"
#include "platform/video/video.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/screen_reader.h"

namespace {

using scrview_test::Printable;

constexpr int kScreen = 6;  // no slot uses it, so cells left alone show
// Distinct colours for the eight slots: 9 10 11 12 13 14 15 3.
const std::string kColours = "9:;<=>?3";
enum Colour : int {
  kEntryFg = 9,
  kEntryBg = 10,
  kHighFg = 11,
  kHighBg = 12,
  kEraseFg = 13,
  kEraseBg = 14,
  kMarkedFg = 15,
  kMarkedHighFg = 3,
};

struct Key {
  uint8_t character;
  uint8_t scan;
};
constexpr Key kUp{0, 0x48}, kDown{0, 0x50}, kLeft{0xE0, 0x4B}, kRight{0, 0x4D}, kHome{0, 0x47},
    kEnd{0, 0x4F}, kPgUp{0, 0x49}, kPgDn{0, 0x51}, kF3{0, 0x3D}, kEnter{13, 0x1C}, kEsc{27, 0x01};
constexpr Key Char(char c) { return Key{static_cast<uint8_t>(c), 0}; }

const std::string kExtLeft("\0K", 2), kExtRight("\0M", 2);

// ITEM01, ITEM02, ... six bytes each.
std::string Items(int count) {
  std::string entries;
  for (int i = 1; i <= count; ++i) {
    entries += "ITEM" + std::string(i < 10 ? "0" : "") + std::to_string(i % 100);
  }
  return entries;
}

// One call's arguments; the window starts on text row 3 with the entries in
// columns 5 to 10 (markers in 4 and 11, indicators in 12).
struct Call {
  int16_t top_row = 3, left_column = 5, entry_count = 25, visible_rows = 10, entry_width = 6,
          row_step = 1, column_step = 0;
  std::string entries = Items(25);
  int16_t position = 1;
  std::string colours = kColours;
  std::string options;
  std::string exit_keys;
  std::string marks;
};

class ListSelectTest : public scrview_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    platform::SetGraphicsMode();
    platform::FillRectangle(0, 0, 639, 349, kScreen);
    host_.set_poll_limit(100000);
  }

  int16_t Select(Call& c) {
    call_ = &c;
    return grovl::ListSelect(c.top_row, c.left_column, c.entry_count, c.visible_rows, c.entry_width,
                             c.row_step, c.column_step, c.entries, c.position, c.colours, c.options,
                             c.exit_keys, c.marks);
  }
  int16_t Select(Call& c, const std::vector<Key>& keys) {
    for (const Key& k : keys) host_.QueueKey(k.character, k.scan);
    return Select(c);
  }

  std::string Entry(int index) const {
    return call_->entries.substr(static_cast<size_t>(index * call_->entry_width),
                                 static_cast<size_t>(call_->entry_width));
  }
  int Row(int k) const { return call_->top_row + k * call_->row_step; }
  int Column(int k) const { return call_->left_column + k * call_->column_step; }

  // Window row k shows entry `index` in its normal or highlighted form.
  testing::AssertionResult Normal(int k, int index, int fg = kEntryFg) const {
    return reader_.ShowsText(Row(k), Column(k) - 1, " " + Entry(index) + " ", fg, kEntryBg);
  }
  testing::AssertionResult Highlighted(int k, int index, int fg = kHighFg) const {
    return reader_.ShowsText(Row(k), Column(k) - 1, "\x10" + Entry(index) + "\x11", fg, kHighBg);
  }
  testing::AssertionResult Blanks(int k, int fg, int bg) const {
    return reader_.ShowsText(Row(k), Column(k) - 1,
                             std::string(static_cast<size_t>(call_->entry_width) + 2, ' '), fg, bg);
  }
  testing::AssertionResult Indicator(int k, const std::string& text, int fg, int bg) const {
    return reader_.ShowsText(Row(k), Column(k) + call_->entry_width + 1, text, fg, bg);
  }
  // The window shows entries from `top` on, with `current` highlighted.
  testing::AssertionResult Window(int top, int current) const {
    for (int k = 0; k < call_->visible_rows; ++k) {
      const int index = top + k;
      auto shown = index == current ? Highlighted(k, index) : Normal(k, index);
      if (!shown) return shown << " (window row " << k << ")";
    }
    return testing::AssertionSuccess();
  }

  scrview_test::ScreenReader reader_;
  const Call* call_ = nullptr;
};

TEST_F(ListSelectTest, StartPositionIsBroughtIntoTheList) {
  struct Case {
    int16_t given, corrected;
  };
  const Case cases[] = {{1, 1}, {0, 5}, {-1, 4}, {6, 1}, {8, 3}, {-10, 5}, {3, 3}};
  for (const Case& c : cases) {
    Call call;
    call.entry_count = 5;
    call.visible_rows = 5;
    call.position = c.given;
    call.options = "s";
    EXPECT_EQ(Select(call), c.corrected) << "position " << c.given;
    EXPECT_EQ(call.position, c.corrected) << "position " << c.given;
    EXPECT_TRUE(Window(0, c.corrected - 1)) << "position " << c.given;
  }
}

TEST_F(ListSelectTest, ShowOnlyDrawsTheEndOfALongListAndReadsNoKey) {
  Call call;
  call.position = 25;
  call.options = "S";
  grovl::LastKey() = "kept";
  machine_->PushKey('a', 0x1E);
  machine_->PushKey(0, 0x50);
  EXPECT_EQ(Select(call), 25);
  EXPECT_EQ(grovl::LastKey(), "kept");
  EXPECT_FALSE(machine_->KeyWaiting());  // waiting keys discarded
  EXPECT_EQ(call.visible_rows, 10);
  EXPECT_TRUE(Window(15, 24));
  EXPECT_TRUE(Indicator(0, "\x18", kHighFg, kHighBg));
  EXPECT_TRUE(Indicator(9, " ", kHighFg, kHighBg));
  EXPECT_TRUE(Indicator(5, " ", kScreen, kScreen));  // only the first and last rows have one
}

TEST_F(ListSelectTest, KeysTypedAfterTheEndAreLeftForTheNextReader) {
  Call call;
  EXPECT_EQ(Select(call, {kDown, kEnter, kUp}), 2);
  EXPECT_TRUE(host_.keys_left());
  EXPECT_EQ(platform::PollKey(), std::string("\0H", 2));
}

TEST_F(ListSelectTest, DefaultAndOutOfRangeColours) {
  struct Case {
    std::string colours, padded;
    int entry_fg, entry_bg, high_fg, high_bg;
  };
  const Case cases[] = {
      {"", "        ", 0, 7, 14, 3},
      {"/P12", "/P12    ", 0, 7, 1, 2},  // -1 and 32 give the defaults
  };
  for (const Case& c : cases) {
    Call call;
    call.entry_count = 3;
    call.visible_rows = 3;
    call.entries = Items(3);
    call.colours = c.colours;
    call.options = "s";
    Select(call);
    EXPECT_EQ(call.colours, c.padded);
    EXPECT_TRUE(reader_.ShowsText(3, 4, "\x10ITEM01\x11", c.high_fg, c.high_bg));
    EXPECT_TRUE(reader_.ShowsText(4, 4, " ITEM02 ", c.entry_fg, c.entry_bg));
  }
}

TEST_F(ListSelectTest, ShortListBlanksTheRowsBelowAndErasesTheIndicators) {
  // Arrows left by an earlier, longer list in the same place.
  Call longer;
  longer.position = 12;
  longer.options = "s";
  Select(longer);
  ASSERT_TRUE(Indicator(0, "\x18", kHighFg, kHighBg));
  ASSERT_TRUE(Indicator(9, "\x19", kHighFg, kHighBg));

  Call call;
  call.entry_count = 3;
  call.entries = Items(3);
  call.position = 2;
  call.options = "s";
  Select(call);
  EXPECT_EQ(call.visible_rows, 3);
  EXPECT_TRUE(Window(0, 1));
  for (int k = 3; k < 10; ++k) EXPECT_TRUE(Blanks(k, kEntryFg, kEntryBg)) << "row " << k;
  EXPECT_TRUE(Indicator(0, " ", kEraseFg, kEraseBg));
  EXPECT_TRUE(Indicator(9, " ", kEraseFg, kEraseBg));
}

TEST_F(ListSelectTest, DiagonalLayout) {
  Call call;
  call.entry_count = 4;
  call.visible_rows = 3;
  call.entries = Items(4);
  call.row_step = 2;
  call.column_step = 3;
  call.options = "s";
  Select(call);
  EXPECT_TRUE(reader_.ShowsText(3, 4, "\x10ITEM01\x11", kHighFg, kHighBg));
  EXPECT_TRUE(reader_.ShowsText(5, 7, " ITEM02 ", kEntryFg, kEntryBg));
  EXPECT_TRUE(reader_.ShowsText(7, 10, " ITEM03 ", kEntryFg, kEntryBg));
  EXPECT_TRUE(reader_.ShowsText(7, 18, "\x19", kHighFg, kHighBg));
  EXPECT_TRUE(reader_.ShowsText(3, 12, " ", kHighFg, kHighBg));
}

TEST_F(ListSelectTest, MovingScrollsOnlyAsFarAsNeeded) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    int16_t result;
    int top;
  };
  const std::vector<Key> ten_down(10, kDown);
  std::vector<Key> down_then_up = ten_down;
  down_then_up.insert(down_then_up.end(), 10, kUp);
  const Case cases[] = {
      {"End", {kEnd}, 25, 15},
      {"End, Home", {kEnd, kHome}, 1, 0},
      {"ten Down", ten_down, 11, 1},
      {"ten Down, ten Up", down_then_up, 1, 0},
      {"Right, Left", {kRight, kRight, kLeft}, 2, 0},
      {"PgDn", {kPgDn}, 10, 0},
      {"PgDn twice", {kPgDn, kPgDn}, 19, 9},
      {"End, PgUp", {kEnd, kPgUp}, 16, 15},
      {"other extended keys", {{0, 0x3B}, {0, 0x52}, kF3}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Call call;
    std::vector<Key> keys = c.keys;
    keys.push_back(kEnter);
    EXPECT_EQ(Select(call, keys), c.result);
    EXPECT_EQ(grovl::LastKey(), "\r");
    EXPECT_TRUE(Window(c.top, c.result - 1));
    EXPECT_TRUE(Indicator(0, c.top > 0 ? "\x18" : " ", kHighFg, kHighBg));
    EXPECT_TRUE(Indicator(9, c.top == 15 ? " " : "\x19", kHighFg, kHighBg));
    EXPECT_EQ(host_.tones(), 0);
  }
}

TEST_F(ListSelectTest, MovingPastAnEndWithoutCyclingEnds) {
  struct Case {
    int16_t position;
    Key key;
    int16_t result;
    int top;
  };
  const Case cases[] = {
      {1, kUp, 0, 0},       {1, kLeft, 0, 0},  {25, kDown, 26, 15},
      {25, kRight, 26, 15}, {4, kPgUp, -5, 0}, {20, kPgDn, 29, 10},
  };
  for (const Case& c : cases) {
    Call call;
    call.position = c.position;
    call.options = "o";  // the final redraw needs an entry in the list
    EXPECT_EQ(Select(call, {c.key}), c.result) << "from " << c.position;
    EXPECT_EQ(grovl::LastKey(), std::string(1, '\0') + static_cast<char>(c.key.scan));
    EXPECT_TRUE(Window(c.top, -1)) << "from " << c.position;  // nothing highlighted
  }
}

TEST_F(ListSelectTest, CyclicMovesWrapRound) {
  struct Case {
    int16_t position;
    std::vector<Key> keys;
    int16_t result;
    int top;
  };
  const Case cases[] = {
      {1, {kUp}, 25, 15},   // shown on the last window row
      {25, {kDown}, 1, 0},  // and on the first
      {21, {kPgDn}, 5, 4},  // 20 + 9 = 29 is index 4, not the last entry
      {2, {kPgUp}, 18, 8},
  };
  for (const Case& c : cases) {
    Call call;
    call.position = c.position;
    call.options = "C";
    std::vector<Key> keys = c.keys;
    keys.push_back(kEnter);
    EXPECT_EQ(Select(call, keys), c.result) << "from " << c.position;
    EXPECT_TRUE(Window(c.top, c.result - 1)) << "from " << c.position;
  }
}

TEST_F(ListSelectTest, OneRowPagesByNothing) {
  Call call;
  call.visible_rows = 1;
  call.position = 3;
  EXPECT_EQ(Select(call, {kPgDn, kPgUp, kPgDn, kEnter}), 3);
  EXPECT_TRUE(Window(2, 2));
  EXPECT_TRUE(Indicator(0, "\x19", kHighFg, kHighBg));  // first and last row are one
}

TEST_F(ListSelectTest, ExitKeys) {
  struct Case {
    const char* what;
    std::string exit_keys;
    Key key;
    bool ends;
    std::string last_key;
  };
  const Case cases[] = {
      {"Left", kExtLeft + kExtRight, kLeft, true, kExtLeft},
      {"Right", kExtLeft + kExtRight, kRight, true, kExtRight},
      {"k after byte 0", kExtLeft + kExtRight, Char('k'), false, "k"},
      {"K after byte 0", kExtLeft + kExtRight, Char('K'), false, "K"},
      {"m after byte 0", kExtLeft + kExtRight, Char('m'), false, "m"},
      {"x, written X", "X", Char('x'), true, "x"},
      {"X", "AX", Char('X'), true, "X"},
      {"x, written x", "x", Char('x'), false, "x"},  // exit letters are upper case
      {"Left and K", kExtLeft + "K", Char('k'), true, "k"},
      {"Esc", "\x1B", kEsc, true, "\x1B"},
      {"Enter on a marked entry", "\r", kEnter, true, "\r"},
      {"Ctrl+Left is no Del", std::string("\0S", 2), {0, 0x73}, false, std::string("\0s", 2)},
      {"Del", std::string("\0S", 2), {0xE0, 0x53}, true, std::string("\0S", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Call call;
    call.position = 3;
    call.exit_keys = c.exit_keys;
    call.marks = "   *";  // Enter alone would not end on entry 4
    std::vector<Key> keys = {kDown, c.key};
    if (!c.ends) keys.insert(keys.end(), {kUp, kEnter});
    const int16_t result = Select(call, keys);
    if (c.ends) {
      EXPECT_EQ(result, 4);
      EXPECT_EQ(grovl::LastKey(), c.last_key);
    } else {
      EXPECT_EQ(result, 3);  // went on to Up and Enter
      EXPECT_EQ(grovl::LastKey(), "\r");
    }
  }
}

TEST_F(ListSelectTest, EnterOnAMarkedEntryBeepsAndWaits) {
  Call call;
  call.entry_count = 4;
  call.visible_rows = 4;
  call.entries = Items(4);
  call.marks = " *";
  EXPECT_EQ(Select(call, {kDown, kEnter, {10, 0x24}, kDown, Char('\n')}), 3);
  EXPECT_EQ(grovl::LastKey(), "\n");
  EXPECT_EQ(host_.tones(), 2);
  EXPECT_EQ(call.marks, " *  ");
  EXPECT_TRUE(Normal(1, 1, kMarkedFg));
  EXPECT_TRUE(Highlighted(2, 2));

  Call again = call;
  again.position = 2;
  again.options = "s";
  Select(again);
  EXPECT_TRUE(Highlighted(1, 1, kMarkedHighFg));
}

// ALPHA, BETA, BEAR in the incremental search.
class SearchTest : public ListSelectTest {
 protected:
  Call Greek(const char* options) {
    Call call;
    call.entry_count = 3;
    call.visible_rows = 3;
    call.entry_width = 5;
    call.entries = "ALPHABETA BEAR ";
    call.options = options;
    return call;
  }
};

TEST_F(SearchTest, TypingMovesToTheFirstMatchAndBeepsWithoutOne) {
  struct Case {
    std::vector<Key> keys;
    int16_t result;
    int cursor_column, tones;
  };
  const Case cases[] = {
      {{Char('b')}, 2, 5, 0},
      {{Char('b'), Char('e')}, 2, 6, 0},
      {{Char('b'), Char('E'), Char('a')}, 3, 7, 0},
      {{Char('b'), Char('e'), Char('a'), Char('x')}, 3, 7, 1},  // the text stays BEA
      {{Char('b'), Char('e'), Char('a'), Char('x'), Char('r')}, 3, 8, 1},
      {{Char('z')}, 1, -1, 1},
      {{Char('\b')}, 1, -1, 1},                  // a control code is a character too
      {{Char('b'), kDown, Char('a')}, 1, 5, 0},  // a move starts a new search
  };
  for (const Case& c : cases) {
    const int tones_before = host_.tones();
    Call call = Greek("u");
    platform::SetTextPosition(25, 80);
    std::vector<Key> keys = c.keys;
    keys.push_back(kEnter);
    const int16_t result = Select(call, keys);
    SCOPED_TRACE(testing::Message() << c.keys.size() << " keys, result " << result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(host_.tones() - tones_before, c.tones);
    if (c.cursor_column > 0) {
      EXPECT_EQ(platform::TextRow(), 3 + c.result - 1);
      EXPECT_EQ(platform::TextColumn(), c.cursor_column);
    }
    // The cursor put back what it covered.
    EXPECT_TRUE(Window(0, c.result - 1));
  }
}

// The search cursor blinks under the typed letter in slot 3's colour, as
// the highlight's foreground shows it, for slots of 16-31 too; on text row
// 22 and below, whose line 14 lies under the screen's last pixel row, it
// blinks on that last row.
TEST_F(SearchTest, CursorBlinksInSlotThreeOnTheScreen) {
  struct Case {
    int16_t top_row;
    std::string colours;
    int cursor_colour;
    int16_t cursor_y;  // the pixel row it blinks on
  };
  const Case cases[] = {
      {3, "9:5<", 5, 16 * 2 + 14},   {3, "9:A<", 1, 16 * 2 + 14},  // 17: shows as 1
      {3, "9:O<", 15, 16 * 2 + 14},                                // 31: shows as 15
      {21, "9:5<", 5, 16 * 20 + 14}, {22, "9:5<", 5, 349},        {22, "9:A<", 1, 349},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.top_row << " colours " << c.colours);
    platform::FillRectangle(0, 0, 639, 349, kScreen);
    Call call = Greek("u");
    call.top_row = c.top_row;
    call.visible_rows = 1;
    call.colours = c.colours;
    std::set<int> seen;
    const int x = 8 * (call.left_column - 1);  // under the first letter
    host_.set_on_keyboard_poll(
        [&seen, x, &c] { seen.insert(platform::ReadPixel(static_cast<int16_t>(x), c.cursor_y)); });
    host_.QueueKey('b');
    for (int i = 0; i < 40; ++i) host_.QueueKey(0, 0x70);  // keys with no meaning: time passes
    host_.QueueKey(kEnter.character, kEnter.scan);
    EXPECT_EQ(Select(call), 2);
    host_.set_on_keyboard_poll(nullptr);
    EXPECT_TRUE(seen.count(c.cursor_colour)) << "cursor colour never seen";
    // Put back: the cell's line shows the entry's background, as the next cell's does.
    EXPECT_EQ(platform::ReadPixel(static_cast<int16_t>(x), static_cast<int16_t>(c.cursor_y)),
              platform::ReadPixel(static_cast<int16_t>(x + 8), static_cast<int16_t>(c.cursor_y)));
  }
}

TEST_F(SearchTest, F3FindsTheNextMatchRoundTheList) {
  struct Case {
    std::vector<Key> keys;
    int16_t result;
    bool cursor;
  };
  const Case cases[] = {
      {{Char('b'), kF3}, 3, true},
      {{Char('b'), kF3, kF3}, 2, true},
      {{Char('a'), kF3}, 1, true},  // the only match: found again, no beep
      {{kF3}, 1, false},            // nothing typed: nothing to find
  };
  for (const Case& c : cases) {
    Call call = Greek("u");
    std::vector<Key> keys = c.keys;
    keys.push_back(kEnter);
    EXPECT_EQ(Select(call, keys), c.result) << c.keys.size() << " keys";
    EXPECT_EQ(host_.tones(), 0);
    if (c.cursor) {  // under the last character of the search text
      EXPECT_EQ(platform::TextRow(), 3 + c.result - 1);
      EXPECT_EQ(platform::TextColumn(), 5);
    }
  }
}

TEST_F(SearchTest, SearchTextStopsAtTheEntryWidth) {
  Call call = Greek("u");
  call.entry_width = 2;
  call.entries = "ABACAD";
  EXPECT_EQ(Select(call, {Char('a'), Char('c'), Char('d'), kEnter}), 2);
  EXPECT_EQ(host_.tones(), 0);  // the third key does nothing
}

TEST_F(SearchTest, LettersOutsideAToZAreComparedExactly) {
  // 0x80 is the capital of 0x87 in the code page; neither is folded.
  Call call = Greek("u");
  call.entries =
      "ALPHA\x80"
      "ECH \x87"
      "ERT ";
  EXPECT_EQ(Select(call, {Char('\x87'), kEnter}), 3);
  Call jump = Greek("q");
  jump.entries = call.entries;
  EXPECT_EQ(Select(jump, {Char('\x80'), kEnter}), 2);
}

TEST_F(SearchTest, FirstCharacterJump) {
  struct Case {
    const char* options;
    int16_t position;
    std::vector<Key> keys;
    int16_t result;
    int tones;
  };
  const Case cases[] = {
      {"q", 3, {Char('a')}, 1, 0},  // after the current one round to the first
      {"q", 1, {Char('A')}, 2, 0},  // leading blanks skipped, case ignored
      {"q", 2, {Char('a')}, 1, 0},  {"q", 1, {Char('z')}, 1, 0},  // no match: nothing, no beep
      {"qu", 3, {Char('a')}, 1, 0},                               // "u" ignored
      {"Q", 1, {Char('b')}, 3, 0},                                // the jump ends without Enter
  };
  for (const Case& c : cases) {
    Call call = Greek(c.options);
    call.entry_width = 7;
    call.entries = "  appleAvocadobanana ";
    call.position = c.position;
    std::vector<Key> keys = c.keys;
    if (std::string(c.options) != "Q") keys.push_back(kEnter);
    EXPECT_EQ(Select(call, keys), c.result) << c.options << " from " << c.position;
    EXPECT_EQ(host_.tones(), c.tones);
  }
}

TEST_F(SearchTest, CapitalQEndsOnlyOnAnUnmarkedEntry) {
  Call call = Greek("Q");
  call.entries = "ALPHABETA BEAR ";
  call.marks = " *";
  EXPECT_EQ(Select(call, {Char('b'), Char('b')}), 3);
  EXPECT_EQ(grovl::LastKey(), "b");
}

TEST_F(ListSelectTest, EscWithEReturnsTheStartPosition) {
  struct Case {
    const char* options;
    std::vector<Key> keys;
    int16_t result;
    int top;
  };
  const Case cases[] = {
      {"e", {kDown, kDown, kEsc}, 3, 0}, {"ei", {kDown, kEsc}, 3, 0},  // "i" first, Esc still wins
      {"e", {kEnd, kEsc}, 3, 2},          // scrolled back, on the first row
      {"", {kDown, kEsc, kEnter}, 4, 0},  // Esc means nothing without "e"
      {"i", {kDown, Char('z')}, 4, 0},    // any ordinary key ends
      {"i", {kDown, kEsc}, 4, 0},
  };
  for (const Case& c : cases) {
    Call call;
    call.position = 3;
    call.options = c.options;
    EXPECT_EQ(Select(call, c.keys), c.result) << "options " << c.options;
    EXPECT_TRUE(Window(c.top, c.result - 1)) << "options " << c.options;
  }
}

TEST_F(SearchTest, IEndsAfterTheSearchStep) {
  Call call = Greek("ui");
  EXPECT_EQ(Select(call, {Char('b')}), 2);
  EXPECT_EQ(grovl::LastKey(), "b");
}

TEST_F(ListSelectTest, EraseAtTheEndCoversTheSavedRows) {
  Call call;
  call.entry_count = 3;
  call.entries = Items(3);
  call.options = "r";
  EXPECT_EQ(Select(call, {kDown, kEnter}), 2);
  EXPECT_EQ(call.visible_rows, 3);
  for (int k = 0; k < 10; ++k) EXPECT_TRUE(Blanks(k, kEraseFg, kEraseBg)) << "row " << k;

  Call longer;
  longer.options = "R";
  Select(longer, {kEnter});
  for (int k = 0; k < 10; ++k) {
    EXPECT_TRUE(Blanks(k, kEraseFg, kEraseBg)) << "row " << k;
  }
  EXPECT_TRUE(Indicator(0, " ", kEraseFg, kEraseBg));
  EXPECT_TRUE(Indicator(9, " ", kEraseFg, kEraseBg));
}

TEST_F(ListSelectTest, FinalEntryRedrawnWithO) {
  struct Case {
    const char* options;
    std::string marks;
    std::string shown;
    int fg;
  };
  const Case cases[] = {
      {"o", "", "\x10ITEM02\x11", kEntryFg},
      {"O", "", " ITEM02 ", kEntryFg},
      {"o", " *", "\x10ITEM02\x11", kMarkedFg},
  };
  for (const Case& c : cases) {
    Call call;
    call.options = c.options;
    call.marks = c.marks;
    call.exit_keys = "\r";
    Select(call, {kDown, kEnter});
    EXPECT_TRUE(reader_.ShowsText(4, 4, c.shown, c.fg, kEntryBg)) << "options " << c.options;
  }
}

}  // namespace
