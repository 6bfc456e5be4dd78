#include "grovl/edit_field.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "frontend/key_script.h"
#include "grovl/grovl.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/video/text_output.h"
#include "platform/video/video.h"
#include "tests/support/screen_reader.h"
#include "tests/support/test_host.h"

namespace {

using scrview_test::Printable;

constexpr int16_t kRow = 3, kColumn = 10;  // every field starts there
constexpr int kScreen = 6;                 // the screen under the field: the erase colour
constexpr int kFg = 14, kBg = 3;           // the default colours
constexpr int kSelectedFg = 14, kSelectedBg = 5;

const std::string kUp("\0H", 2), kDown("\0P", 2), kLeft("\0K", 2), kRight("\0M", 2),
    kPgDn("\0Q", 2);

// A date with dots at positions 3 and 6.
const std::string kDate = "12.05.2024", kNoDate = "  .  .    ", kDateMask = "  .  .    ";
const std::string kLetters20 = "ABCDEFGHIJKLMNOPQRST";

// The lines of cell (row, column) whose eight pixels all show `colour`.
std::set<int> LinesInColour(int row, int column, int colour) {
  std::set<int> lines;
  for (int line = 0; line < 16; ++line) {
    bool all = true;
    for (int x = 0; x < 8; ++x) {
      all = all && platform::ReadPixel(static_cast<int16_t>(8 * (column - 1) + x),
                                       static_cast<int16_t>(16 * (row - 1) + line)) == colour;
    }
    if (all) lines.insert(line);
  }
  return lines;
}

// A test host that lets the test look at the screen whenever a key is about
// to be typed: the field is then waiting for it with its cursor on.
class WatchingHost : public scrview_test::TestHost {
 public:
  void Service(platform::Machine& machine, platform::PollKind kind, bool idle) override {
    if (kind == platform::PollKind::kKeyboard && keys_left() && !machine.KeyWaiting()) {
      if (before_key) before_key(keys_typed);
      ++keys_typed;
    }
    TestHost::Service(machine, kind, idle);
  }
  std::function<void(int key_index)> before_key;
  int keys_typed = 0;
};

// The arguments of one call.
struct FieldArgs {
  std::string initial;
  int16_t width = 0;  // 0: the length of `initial`
  int16_t start = 1;
  std::string options{}, exit_keys{}, allowed{}, mask{}, colours{};
};

// Where the cursor was while the field waited for the last key: its text
// column and the lines of that cell in the cursor colour. Without keys, the
// text position at the end.
struct Cursor {
  int column = 0;
  std::set<int> lines;
};

class EditFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = WatchingHost();
    platform::Boot(host_, {});
    host_.set_poll_limit(100000);
    platform::SetGraphicsMode();
    platform::FillRectangle(0, 0, 639, 349, kScreen);
    grovl::LastKey() = "kept";
  }
  void TearDown() override { platform::ShutdownMachine(); }

  // Types the key script `keys` into the field of `setup`, calling `watch`
  // before each key is typed.
  std::string EditWatching(FieldArgs& setup, const std::string& keys,
                           const std::function<void(int key_index)>& watch) {
    for (const frontend::ScriptStep& step : frontend::ParseKeyScript(keys)) {
      host_.QueueKey(step.key.character, step.key.scan);
    }
    host_.before_key = watch;
    int16_t row = kRow, column = kColumn;
    if (setup.width == 0) setup.width = static_cast<int16_t>(setup.initial.size());
    return grovl::EditField(row, column, setup.width, setup.initial, setup.start, setup.colours,
                            setup.options, setup.exit_keys, setup.allowed, setup.mask);
  }

  // The same, noting in cursor_ where the cursor was before the last key.
  std::string Edit(FieldArgs& setup, const std::string& keys) {
    cursor_ = Cursor{};
    const std::string result = EditWatching(setup, keys, [this](int) {
      cursor_.column = platform::TextColumn();
      cursor_.lines = LinesInColour(platform::TextRow(), cursor_.column, kFg);
    });
    if (host_.keys_typed == 0) cursor_.column = platform::TextColumn();
    return result;
  }

  WatchingHost host_;
  Cursor cursor_;
  scrview_test::ScreenReader reader_;
};

// What the user sees and gets: the field's cells, the cursor, the result and
// the key that ended editing.
TEST_F(EditFieldTest, EditingCases) {
  struct Case {
    std::string what;
    FieldArgs setup;
    std::string keys;
    std::string result;
    std::string last_key;
    std::string shown;  // from column 10, in 14 on 3 unless said otherwise
    int cursor_column;
    int tones = 0;
    int shown_fg = kFg, shown_bg = kBg;
  };
  const std::string twenty_blanks(20, ' ');
  // clang-format off
  const Case cases[] = {
      // The window.
      {"a width above the length shows blanks after the text", {"abc", 6}, "Enter", "abc", "\r", "abc   ", 10},
      {"eight Rights in a 20-character field of width 8 scroll by one", {kLetters20, 8}, "Right Right Right Right Right Right Right Right Enter", kLetters20, "\r", "BCDEFGHI", 17},
      {"ten Rights scroll by three", {kLetters20, 8}, "Right Right Right Right Right Right Right Right Right Right Enter", kLetters20, "\r", "DEFGHIJK", 17},
      {"Lefts inside the window do not scroll it", {kLetters20, 8}, "Right Right Right Right Right Right Right Right Right Right Left Left Left Enter", kLetters20, "\r", "DEFGHIJK", 14},
      {"a Left past the window's start scrolls it back by one", {kLetters20, 8}, "Right Right Right Right Right Right Right Right Right Right Left Left Left Left Left Left Left Left Enter", kLetters20, "\r", "CDEFGHIJ", 10},
      {"Home brings the window back to the start", {kLetters20, 8}, "Right Right Right Right Right Right Right Right Right Right Home Enter", kLetters20, "\r", "ABCDEFGH", 10},
      {"End on a full field goes to its last position", {kLetters20, 8}, "End Enter", kLetters20, "\r", "MNOPQRST", 17},
      {"typing scrolls the window along", {twenty_blanks, 8}, "'abcdefghij' Enter", "abcdefghij          ", "\r", "defghij ", 17},
      // The mask.
      {"the cursor steps over a dot", {kDate, 0, 1, "", "", "", kDateMask}, "Right Right Enter", kDate, "\r", kDate, 13},
      {"Left steps back over a dot", {kDate, 0, 4, "", "", "", kDateMask}, "Left Enter", kDate, "\r", kDate, 11},
      {"a start on a dot moves on to the next editable position", {kDate, 0, 3, "", "", "", kDateMask}, "Enter", kDate, "\r", kDate, 13},
      {"inserting in the first segment pushes out its second character", {kDate, 0, 1, "", "", "", kDateMask}, "'9' Enter", "91.05.2024", "\r", "91.05.2024", 11},
      {"inserting at a segment's end moves on over the dot", {kDate, 0, 2, "", "", "", kDateMask}, "'9' Enter", "19.05.2024", "\r", "19.05.2024", 13},
      {"Delete pulls the segment left and puts a blank before the dot", {kDate, 0, 4, "", "", "", kDateMask}, "Del Enter", "12.5 .2024", "\r", "12.5 .2024", 13},
      {"Delete in the last segment", {kDate, 0, 7, "", "", "", kDateMask}, "Del Enter", "12.05.024 ", "\r", "12.05.024 ", 16},
      {"Backspace deletes over a dot", {kDate, 0, 4, "", "", "", kDateMask}, "Backspace Enter", "1 .05.2024", "\r", "1 .05.2024", 11},
      {"overwriting keeps the segment", {kDate, 0, 1, "p", "", "", kDateMask}, "'3' Enter", "32.05.2024", "\r", "32.05.2024", 11},
      {"the mask's dots show over blanks and typing fills the segments", {"          ", 0, 1, "", "", "", kDateMask}, "'1205202' Enter", "12.05.202 ", "\r", "12.05.202 ", 19},
      {"typing the last digit ends the field and shows its start", {kNoDate, 0, 1, "", "", "", kDateMask}, "'12052024'", kDate, "4", kDate, 19},
      {"End goes after the last character", {"12.05.    ", 0, 1, "", "", "", kDateMask}, "End Enter", "12.05.    ", "\r", "12.05.    ", 16},
      {"a literal at the end: typing into the last editable position wraps to the first", {"ab-", 0, 2, "", "", "", "  -"}, "'x' Enter", "ax-", "\r", "ax-", 10},
      {"a mask without an editable position keeps its literals", {"abc", 0, 1, "p", "", "", "-/-"}, "'x' Ins 'y' Del Backspace Enter", "-/-", "\r", "-/-", 12},
      // A fixed first character.
      {"the cursor starts after a fixed first character", {"+420123", 0, 1, "", "", "", "+"}, "Enter", "+420123", "\r", "+420123", 11},
      {"Left on the first editable position wraps to the last without c", {"+420123", 0, 1, "", "", "", "+"}, "Left Enter", "+420123", "\r", "+420123", 16},
      {"Backspace on the first editable position deletes nothing", {"+420123", 0, 1, "", "", "", "+"}, "Backspace Enter", "+420123", "\r", "+420123", 11},
      // Allowed characters.
      {"@N refuses letters with the tone", {"    ", 0, 1, "", "", "@N"}, "'1a2' Enter", "12  ", "\r", "12  ", 12, 1},
      {"a control character is refused", {"    "}, "'a' Tab Enter", "a   ", "\r", "a   ", 11, 1},
      {"Czech letters may be allowed", {"    ", 0, 1, "", "", "\x87\xA0"}, "'čaá' Enter", "\x87\xA0  ", "\r", "\x87\xA0  ", 12, 1},  // č á
      // The ends of the field.
      {"without c typing into the last position stores the character and ends", {"abc", 0, 3}, "'x'", "abx", "x", "abx", 12},
      {"with c typing into the last position wraps to the first", {"abc", 0, 3, "c"}, "'x' 'y' Enter", "yab", "\r", "yab", 11},
      {"with c and i typing into the last position ends", {"abc", 0, 3, "ci"}, "'x'", "abx", "x", "abx", 12},
      {"without c Right past the end ends", {"abc", 0, 3}, "Right", "abc", kRight, "abc", 12},
      {"without c Up before the start ends", {"abc"}, "Up", "abc", kUp, "abc", 10},
      {"with c Right past the end wraps", {"abc", 0, 3, "c"}, "Right Enter", "abc", "\r", "abc", 10},
      {"with c Left before the start wraps", {"abc", 0, 1, "c"}, "Left Enter", "abc", "\r", "abc", 12},
      {"without c PgDn ends", {"abc", 0, 2}, "PgDn", "abc", kPgDn, "abc", 11},
      {"with c PgUp and PgDn do nothing", {"abc", 0, 2, "C"}, "PgUp PgDn Enter", "abc", "\r", "abc", 11},
      // The initial selection.
      {"y: Right keeps the text and shows it in the normal colours", {"hello", 0, 1, "y"}, "Right Enter", "hello", "\r", "hello", 11},
      {"y: a typed character clears the field to the literals first", {kDate, 0, 1, "y", "", "", kDateMask}, "'3' Enter", "3 .  .    ", "\r", "3 .  .    ", 11},
      {"y: Backspace clears the field", {kDate, 0, 1, "y", "", "", kDateMask}, "Backspace Enter", kNoDate, "\r", kNoDate, 10},
      {"y: Delete clears the field and leaves the cursor", {kDate, 0, 4, "y", "", "", kDateMask}, "Del Enter", kNoDate, "\r", kNoDate, 13},
      {"y: Enter keeps the text and ends in the normal colours", {"hello", 0, 1, "y"}, "Enter", "hello", "\r", "hello", 10},
      {"y: Insert ends the selection and keeps the text", {"hello", 0, 1, "y"}, "Ins 'j' Enter", "jello", "\r", "jello", 11},
      {"y: a refused character keeps the selection", {"2024", 0, 1, "y", "", "@N"}, "'a' '5' Enter", "5   ", "\r", "5   ", 11, 1},
      // Exit keys.
      {"the exit key Up ends at once", {"    ", 0, 2, "", kUp}, "Up", "    ", kUp, "    ", 11},
      {"a typed h is no Up, though its scan code is H", {"    ", 0, 1, "", kUp}, "'h' Up", "h   ", kUp, "h   ", 11},
      {"an exit letter ends in either case, unchanged", {"    ", 0, 1, "u", "X"}, "'ab' 'x'", "AB  ", "x", "AB  ", 12},
      {"line feed ends like Enter", {"ab"}, "'\\x0A'", "ab", "\n", "ab", 10},
      // Esc.
      {"Esc without e is ignored", {"    "}, "'a' Esc 'b' Enter", "ab  ", "\r", "ab  ", 12},
      {"Esc with e ends with the text as edited", {"    ", 0, 1, "e"}, "'a' Esc", "a   ", "\x1B", "a   ", 11},
      // Letter case.
      {"l makes letters lower-case", {"    ", 0, 1, "l"}, "'AbC' Enter", "abc ", "\r", "abc ", 13},
      {"u makes letters upper-case", {"    ", 0, 1, "U"}, "'aBc' Enter", "ABC ", "\r", "ABC ", 13},
      {"u applies after l", {"    ", 0, 1, "lu"}, "'aBc' Enter", "ABC ", "\r", "ABC ", 13},
      {"the last key is the upper-cased letter", {"ab", 0, 2, "u"}, "'x'", "aX", "X", "aX", 11},
      // Insert and overwrite, without a mask.
      {"Insert switches to overwrite", {"abcd"}, "Ins 'x' Enter", "xbcd", "\r", "xbcd", 11},
      {"p and Insert switch back to insert", {"abcd", 0, 1, "p"}, "Ins 'x' Enter", "xabc", "\r", "xabc", 11},
      {"Delete pulls the rest left", {"abcd", 0, 2}, "Del Enter", "acd ", "\r", "acd ", 11},
      {"Backspace deletes before the cursor", {"abcd", 0, 3}, "Backspace Enter", "acd ", "\r", "acd ", 11},
      {"Backspace on the first position deletes nothing", {"abcd"}, "Backspace Enter", "abcd", "\r", "abcd", 10},
      // The start position, taken round the field.
      {"start 0 is the last position", {"abcd", 0, 0}, "Enter", "abcd", "\r", "abcd", 13},
      {"start 6 of 4 is the second position", {"abcd", 0, 6}, "Enter", "abcd", "\r", "abcd", 11},
      {"start -1 of 4 is the third position", {"abcd", 0, -1}, "Enter", "abcd", "\r", "abcd", 12},
      // Show only and remove.
      {"s draws the field and returns at once", {"abc", 5, 2, "s"}, "", "abc", "kept", "abc  ", 11},
      {"s with y ends in the normal colours", {"abc", 5, 2, "sy"}, "", "abc", "kept", "abc  ", 11},
      {"r leaves the field's cells in the erase colour", {"abc", 6, 1, "r"}, "'x' Enter", "xab", "\r", "      ", 11, 0, kScreen, kScreen},
      {"r with y too", {"abc", 6, 1, "ry"}, "Enter", "abc", "\r", "      ", 10, 0, kScreen, kScreen},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what + ": '" + Printable(c.setup.initial) + "' with keys " + c.keys);
    TearDown();
    SetUp();
    FieldArgs setup = c.setup;
    std::string result;
    try {
      result = Edit(setup, c.keys);
    } catch (const std::runtime_error& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(grovl::LastKey(), c.last_key) << Printable(grovl::LastKey());
    EXPECT_TRUE(reader_.ShowsText(kRow, kColumn, c.shown, c.shown_fg, c.shown_bg));
    EXPECT_EQ(cursor_.column, c.cursor_column);
    EXPECT_EQ(host_.tones(), c.tones);
  }
}

// The four colours: normal, and while the initial selection lasts; the cursor
// blinks in the normal foreground.
TEST_F(EditFieldTest, Colours) {
  struct Case {
    std::string colours, padded;
    int fg, bg, selected_fg, selected_bg;  // as the screen shows them
    int cursor;
  };
  const Case cases[] = {
      {"", "    ", kFg, kBg, kSelectedFg, kSelectedBg, kFg},
      {"9:;<", "9:;<", 9, 10, 11, 12, 9},
      {"1", "1   ", 1, kBg, kSelectedFg, kSelectedBg, 1},
      {"/P1", "/P1 ", kFg, kBg, 1, kSelectedBg, kFg},  // -1 and 32 give the defaults
      // 20 and 19 draw their low four bits on the background with bit 0 set.
      {"D2C4", "D2C4", 4, 3, 3, 5, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("colours '" + c.colours + "'");
    TearDown();
    SetUp();
    FieldArgs field{"abc ", 0, 1, "y"};
    field.colours = c.colours;
    std::vector<bool> seen(2, false);
    const auto watch = [&](int key) {
      // Right: still selected, the cursor on 'a'; Enter: normal, the cursor on 'b'.
      const int cursor_column = kColumn + key;
      EXPECT_EQ(platform::TextColumn(), cursor_column) << "key " << key;
      EXPECT_EQ(LinesInColour(kRow, cursor_column, c.cursor), std::set<int>{14}) << "key " << key;
      if (key == 0) {
        EXPECT_TRUE(reader_.ShowsText(kRow, kColumn + 1, "bc ", c.selected_fg, c.selected_bg));
      } else {
        EXPECT_TRUE(reader_.ShowsText(kRow, kColumn, "a", c.fg, c.bg));
        EXPECT_TRUE(reader_.ShowsText(kRow, kColumn + 2, "c ", c.fg, c.bg));
      }
      seen[static_cast<size_t>(key)] = true;
    };
    EXPECT_EQ(EditWatching(field, "Right Enter", watch), "abc ");
    EXPECT_EQ(seen, std::vector<bool>(2, true));
    EXPECT_EQ(field.colours, c.padded);
    EXPECT_TRUE(reader_.ShowsText(kRow, kColumn, "abc ", c.fg, c.bg));
  }
}

// The cursor: a line under the character in insert mode, a block in
// overwrite mode.
TEST_F(EditFieldTest, CursorShapeShowsTheMode) {
  struct Case {
    std::string options, keys;
    std::set<int> lines;
  };
  const std::set<int> underline = {14};
  const std::set<int> block = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  const Case cases[] = {
      {"", "Enter", underline},         {"p", "Enter", block},
      {"", "Ins Enter", block},         {"P", "Ins Enter", underline},
      {"", "Ins Ins Enter", underline},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("options '" + c.options + "' keys " + c.keys);
    TearDown();
    SetUp();
    FieldArgs field{"    ", 0, 2, c.options};
    Edit(field, c.keys);
    EXPECT_EQ(cursor_.column, kColumn + 1);
    EXPECT_EQ(cursor_.lines, c.lines);
    EXPECT_TRUE(reader_.ShowsText(kRow, kColumn, "    ", kFg, kBg));  // the cell put back
  }
}

// What the field changes in the caller's variables.
TEST_F(EditFieldTest, ArgumentsChangedInPlace) {
  struct Case {
    std::string allowed, expanded;
  };
  const std::string digits = "1234567890", lower = "abcdefghijklmnopqrstuvwxyz",
                    upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const Case cases[] = {
      {"", ""},
      {"@N", digits},
      {"x@Ny", "x" + digits + "y"},
      {"@N@N", digits + "@N"},  // only the first
      {"@U@L@N", upper + lower + digits},
      {"@n@l", "@n@l"},  // the codes are capital letters
  };
  for (const Case& c : cases) {
    FieldArgs field{"abc", 0, 1, "s"};
    field.allowed = c.allowed;
    Edit(field, "");
    EXPECT_EQ(field.allowed, c.expanded) << "allowed '" << c.allowed << "'";
  }

  struct Sizes {
    int16_t width, width_after;
    std::string mask, mask_after;
  };
  const Sizes sizes[] = {
      {30, 3, "  -xyz", "  -"},
      {2, 2, " -", " -"},
      {3, 3, "", ""},
  };
  for (const Sizes& c : sizes) {
    FieldArgs field{"abc", c.width, 1, "s"};
    field.mask = c.mask;
    Edit(field, "");
    EXPECT_EQ(field.width, c.width_after) << "width " << c.width;
    EXPECT_EQ(field.mask, c.mask_after) << "mask '" << c.mask << "'";
  }
}

// "r" erases in the colour that the field's top-left pixel had before it was
// drawn, whatever lies under the rest.
TEST_F(EditFieldTest, EraseColourIsTheFirstPixelsBefore) {
  platform::FillRectangle(8 * (kColumn - 1), 16 * (kRow - 1), 8 * (kColumn - 1) + 7,
                          16 * (kRow - 1) + 15, 9);
  FieldArgs field{"abcd", 0, 1, "r"};
  EXPECT_EQ(Edit(field, "Enter"), "abcd");
  EXPECT_TRUE(reader_.ShowsText(kRow, kColumn, "    ", 9, 9));
  EXPECT_TRUE(reader_.ShowsText(kRow, kColumn + 4, " ", kScreen, kScreen));
}

// A field with no text or no width is refused.
TEST_F(EditFieldTest, RefusedArguments) {
  struct Case {
    const char* what;
    FieldArgs field;
    int16_t width;
  };
  const Case cases[] = {
      {"no text", {""}, 1},
      {"width 0", {"abc"}, 0},
      {"width -1", {"abc"}, -1},
  };
  for (const Case& c : cases) {
    FieldArgs field = c.field;
    field.width = c.width;
    int16_t row = kRow, column = kColumn;
    EXPECT_THROW(
        grovl::EditField(row, column, field.width, field.initial, field.start, field.colours,
                         field.options, field.exit_keys, field.allowed, field.mask),
        platform::RuntimeError)
        << c.what;
  }
}

}  // namespace
