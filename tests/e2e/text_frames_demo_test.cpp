// The text frames demo as a user runs it: headless with a key script, its
// report on standard output and its screen in the screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fonts/builtin_fonts.h"
#include "platform/kamenicky.h"
#include "tests/e2e/run_scrview.h"
#include "tests/support/screen_reader.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

class TextFramesDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = FreshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(out_); }

  RunResult Run(const std::string& keys, const std::string& tail = "") {
    std::vector<std::string> args = {"--headless", "--keys", keys, "--screenshot",
                                     (out_ / "end.png").string()};
    if (!tail.empty()) args.push_back(tail);
    return RunCommand(fs::path(SCRVIEW_BINARY_DIR) / "examples" / "scrview_demo_text_frames", args,
                      out_);
  }
  std::string Snap(const std::string& name) const { return "snap:" + (out_ / name).string(); }

  // A screenshot read in the adapter's cells: 8 x 16 in the text mode, 8 x 14
  // in the graphics mode.
  ScreenReader Read(const std::string& name, int cell_rows) const {
    const auto image = ReadPng(out_ / name);
    EXPECT_TRUE(image.has_value()) << name;
    ScreenReader reader(std::string(cell_rows == 16 ? fonts::Adapter8x16() : fonts::Adapter8x14()),
                        cell_rows);
    if (image) reader.OfScreenshot(*image);
    return reader;
  }

  fs::path out_;
};

std::string K(const std::string& utf8) { return platform::Utf8ToKamenicky(utf8); }

TEST_F(TextFramesDemoTest, EveryKeyScrollsTheWindowByOneLineAndIsReported) {
  const RunResult r = Run("Enter 'a' Up Space " + Snap("keys.png") + " Esc");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "key 1: Enter (scan 1C, code 0D), scrolled up 1 line\n"
            "key 2: 'a' (scan 1E, code 61), scrolled up 1 line\n"
            "key 3: Up (scan 48, code E0), scrolled down 1 line\n"
            "key 4: Space (scan 39, code 20), scrolled up 1 line\n"
            "key 5: Esc (scan 01, code 1B), end\n");

  const ScreenReader screen = Read("keys.png", 16);
  // Up scrolled the window down, pushing out the line of 'a'; Space scrolled
  // it up again, pushing out the line of Up at the top.
  EXPECT_TRUE(screen.ShowsText(6, 11, std::string(35, ' '), 0, 0));
  EXPECT_TRUE(screen.ShowsText(17, 12, K("1. klávesa Enter"), 10, 0));
  EXPECT_TRUE(screen.ShowsText(18, 12, K("4. klávesa Space"), 10, 0));
  EXPECT_TRUE(screen.ShowsText(16, 11, std::string(35, ' '), 0, 0));

  // The double frame with its shadow over the shaded desktop.
  EXPECT_TRUE(screen.ShowsText(1, 1, std::string(80, '\xB0'), 7, 1));
  EXPECT_TRUE(screen.ShowsText(3, 6, "\xC9\xCD\xCD", 15, 1));
  EXPECT_TRUE(screen.ShowsText(3, 32, K(" Textová okna "), 14, 1));
  EXPECT_TRUE(screen.ShowsText(21, 72, "\xBC", 15, 1));
  EXPECT_TRUE(screen.ShowsText(4, 73, "  ", 0, 0));
  EXPECT_TRUE(screen.ShowsText(22, 8, std::string(67, ' '), 0, 0));
  EXPECT_TRUE(screen.ShowsText(22, 7, "\xB0", 7, 1));
  // The filled box.
  EXPECT_TRUE(screen.ShowsText(6, 51, std::string(17, '\xB1'), 14, 4));
  EXPECT_TRUE(screen.ShowsText(8, 55, K(" Výplň "), 14, 4));

  // The end screenshot shows the same screen.
  EXPECT_TRUE(Read("end.png", 16).ShowsText(18, 12, K("4. klávesa Space"), 10, 0));
}

TEST_F(TextFramesDemoTest, GraphicsModeDrawsTheSameInFourteenLineCells) {
  const RunResult r = Run("Up Esc", "G");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "key 1: Up (scan 48, code E0), scrolled down 1 line\n"
            "key 2: Esc (scan 01, code 1B), end\n");
  const ScreenReader screen = Read("end.png", 14);
  EXPECT_TRUE(screen.ShowsText(6, 12, K("1. klávesa Up"), 10, 0));
  EXPECT_TRUE(screen.ShowsText(3, 32, K(" Textová okna "), 14, 1));
  EXPECT_TRUE(screen.ShowsText(22, 8, std::string(67, ' '), 0, 0));
}

}  // namespace
}  // namespace scrview_test
