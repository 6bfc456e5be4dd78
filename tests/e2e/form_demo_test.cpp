// The form demo as a user runs it: headless, with a key script, its printed
// report and the screen it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/kamenicky.h"
#include "tests/e2e/run_scrview.h"
#include "tests/support/screen_reader.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

constexpr int kFieldColumn = 37, kDateRow = 7, kNameRow = 9, kYesNoRow = 11;
constexpr int kFg = 14, kBg = 3;  // the fields' colours

fs::path FormDemo() { return fs::path(SCRVIEW_BINARY_DIR) / "examples" / "scrview_demo_form"; }

TEST(FormDemoTest, PrintsWhatWasEnteredAndShowsTheForm) {
  struct Case {
    std::string keys;
    std::string out;                 // standard output, UTF-8
    std::string date, name, yes_no;  // the fields on the last screen, UTF-8
  };
  // clang-format off
  const Case cases[] = {
      {"'12052024' 'Jiří Novák' Enter 'a' Enter", "date: \"12.05.2024\" left with '4'\nname: \"Jiří Novák\" left with Enter\nyes/no: \"A\" left with Enter\n", "12.05.2024", "Jiří Novák          ", "A"},
      // Letters are refused in the date, digits in the name; Down and Up move,
      // Up from the date round to the last field.
      {"'x1' Down 'a1b' Down Up Up Up 'n' Esc", "date: \"1 .  .    \" left with Up\nname: \"ab\" left with Up\nyes/no: \"N\" left with Esc\n", "1 .  .    ", "ab                  ", "N"},
      // The name's window of 20 scrolls over its 30 characters.
      {"Down 'abcdefghijklmnopqrstuvwxy' Enter Enter", "date: \"  .  .    \" left with Down\nname: \"abcdefghijklmnopqrstuvwxy\" left with Enter\nyes/no: \"N\" left with Enter\n", "  .  .    ", "ghijklmnopqrstuvwxy ", "N"},
      {"Esc", "date: \"  .  .    \" left with Esc\nname: \"\" not visited\nyes/no: \"N\" not visited\n", "  .  .    ", "                    ", "N"},
      // The dots are the field's mask, not its text: Del pulls the rest of
      // the day to the left and leaves a blank before the dot.
      {"'1205' Home Del Esc", "date: \"2 .05.    \" left with Esc\nname: \"\" not visited\nyes/no: \"N\" not visited\n", "2 .05.    ", "                    ", "N"},
  };
  // clang-format on
  const fs::path dir = FreshTempDir("form_demo");
  for (const Case& c : cases) {
    SCOPED_TRACE("keys " + c.keys);
    const fs::path png = dir / "form.png";
    fs::remove(png);
    const RunResult r =
        RunCommand(FormDemo(), {"--headless", "--keys", c.keys, "--screenshot", png.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    const auto image = ReadPng(png);
    ASSERT_TRUE(image.has_value());
    ScreenReader screen;
    screen.OfScreenshot(*image);
    EXPECT_TRUE(screen.ShowsText(4, 36, platform::Utf8ToKamenicky(" Přihláška "), 14, 1));
    EXPECT_TRUE(screen.ShowsText(kDateRow, kFieldColumn, c.date, kFg, kBg));
    EXPECT_TRUE(
        screen.ShowsText(kNameRow, kFieldColumn, platform::Utf8ToKamenicky(c.name), kFg, kBg));
    EXPECT_TRUE(screen.ShowsText(kYesNoRow, kFieldColumn, c.yes_no, kFg, kBg));
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scrview_test

namespace scrview_test {
namespace {

TEST(FormDemoTest, RefusesWordsOnItsCommandLine) {
  const RunResult r = RunCommand(FormDemo(), {"--headless", "--keys", "Esc", "12.05.2024"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "scrview_demo_form: takes no arguments, not '12.05.2024' (see scrview_demo_form "
            "--help)\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace scrview_test
