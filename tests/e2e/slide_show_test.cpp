// The slide show as a user sees it: scrview without an argument in a
// directory of pictures, on the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ega/colours.h"
#include "tests/e2e/run_scrview.h"
#include "tests/e2e/scr_pictures.h"
#include "tests/support/screen_reader.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t kRedColour = 4, kGreenColour = 2, kBlueColour = 1;

class SlideShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = FreshTempDir(name + "_pics");
    out_ = FreshTempDir(name + "_out");
  }
  void TearDown() override {
    fs::remove_all(dir_);
    fs::remove_all(out_);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // Three pictures (listed b, c, d by name) and two subdirectories.
  void MakeShow() {
    Write("c.scr", SolidPicture(kGreenColour));
    Write("B.SCR", SolidPicture(kRedColour));
    Write("d.scr", SolidPicture(kBlueColour));
    Write("notes.txt", "not a picture");
    fs::create_directory(dir_ / "zz.scr");  // a directory, never shown
    fs::create_directory(dir_ / "OLD");
  }
  RunResult Run(const std::string& keys, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--drive", "C=" + dir_.string(), "--keys", keys};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunScrview(args, dir_);
  }
  std::string Snap(const std::string& name) const { return "snap:" + (out_ / name).string(); }
  // The EGA colour that covers a screenshot, or -1 when it is not one colour.
  int ColourOf(const std::string& name) const {
    const auto image = ReadPng(out_ / name);
    if (!image) return -2;
    for (uint32_t pixel : image->pixels) {
      if (pixel != image->pixels[0]) return -1;
    }
    for (int c = 0; c < 64; ++c) {
      if (ega::EgaColourToRgb(static_cast<uint8_t>(c)) == image->pixels[0]) return c;
    }
    return -1;
  }
  fs::path dir_, out_;
};

// Each picture stays ten clock ticks (0.55 s): half a second, rounded up to
// the clock's step. Snapshots in the middle of each stay show the order.
TEST_F(SlideShowTest, ShowsThePicturesInListOrderAndStartsAgain) {
  MakeShow();
  for (const char* start : {"12:00:00", "23:59:59"}) {  // the second run passes midnight
    SCOPED_TRACE(start);
    const RunResult r =
        Run("wait:0.25 " + Snap("1.png") + " wait:0.55 " + Snap("2.png") + " wait:0.55 " +
                Snap("3.png") + " wait:0.55 " + Snap("4.png") + " Esc",
            {"--time", start});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ColourOf("1.png"), kRedColour);
    EXPECT_EQ(ColourOf("2.png"), kGreenColour);
    EXPECT_EQ(ColourOf("3.png"), kBlueColour);
    EXPECT_EQ(ColourOf("4.png"), kRedColour);
  }
}

TEST_F(SlideShowTest, AKeyEndsTheShowAfterTheCurrentPicturesHalfSecond) {
  MakeShow();
  for (const char* key : {"Esc", "Up", "'x'"}) {
    SCOPED_TRACE(key);
    // The key is typed at once, but looked at only when the first picture's time is up.
    const RunResult r = Run(std::string(key), {"--screenshot", (out_ / "end.png").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ColourOf("end.png"), kRedColour);
  }
}

TEST_F(SlideShowTest, EnterOpensTheChooserOverTheLastPicture) {
  MakeShow();
  const RunResult r = Run("wait:0.8 Enter wait:1 " + Snap("chooser.png") + " Esc");
  EXPECT_EQ(r.status, 0) << r.err;
  const auto image = ReadPng(out_ / "chooser.png");
  ASSERT_TRUE(image.has_value());
  // The second picture (green, the palette's attribute 15) stays around the dialog.
  EXPECT_EQ(image->pixels[0], ega::EgaColourToRgb(kGreenColour));
  std::array<uint8_t, 16> palette = ega::kDefaultPalette;
  palette[15] = kGreenColour;
  ScreenReader reader;
  reader.OfScreenshot(*image, palette);
  EXPECT_TRUE(reader.ShowsText(5, 18, " Vyber soubor SCR ", 14, 1));
  EXPECT_TRUE(reader.ShowsText(20, 17, "C:\\" + std::string(37, ' '), 14, 5));
}

TEST_F(SlideShowTest, WithoutPicturesTheChooserOpensAtOnce) {
  fs::create_directory(dir_ / "SUB");
  Write("readme.txt", "x");
  const RunResult r = Run("wait:1 " + Snap("chooser.png") + " Esc");
  EXPECT_EQ(r.status, 0) << r.err;
  const auto image = ReadPng(out_ / "chooser.png");
  ASSERT_TRUE(image.has_value());
  ScreenReader reader;
  reader.OfScreenshot(*image);
  EXPECT_TRUE(reader.ShowsText(5, 18, " Vyber soubor SCR ", 14, 1));
  EXPECT_TRUE(reader.ShowsText(7, 18, "SUB         ", 0, 7));
}

}  // namespace
}  // namespace scrview_test
