// A working directory, or a picture named on the command line, that the path
// of C: cannot reach gets a drive of its own: scrview shows that directory's
// pictures, never those of an ancestor.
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

constexpr uint8_t kRedColour = 4, kGreenColour = 2;

// TMP\AAAAAAAA\...\GGGG\SUB: 66 characters, three more than DOS names.
const fs::path kDeep = "TMP/AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGG/SUB";

class OwnDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ = FreshTempDir(name + "_root");
    out_ = FreshTempDir(name + "_out");
  }
  void TearDown() override {
    fs::remove_all(root_);
    fs::remove_all(out_);
  }
  // A red picture in `deep` below the root, a green one in every directory above it.
  fs::path MakeTree(const fs::path& deep) {
    fs::path dir = root_;
    for (const fs::path& name : deep) {
      std::ofstream(dir / "other.scr", std::ios::binary) << SolidPicture(kGreenColour);
      dir /= name;
      fs::create_directories(dir);
    }
    std::ofstream(dir / "pic.scr", std::ios::binary) << SolidPicture(kRedColour);
    return dir;
  }
  std::string Snap(const std::string& name) const { return "snap:" + (out_ / name).string(); }
  // The EGA colour that covers a screenshot, or -1 when it is not one colour.
  int ColourOf(const std::string& name) const {
    const auto frame = ReadPng(out_ / name);
    if (!frame) return -2;
    for (uint32_t pixel : frame->pixels) {
      if (pixel != frame->pixels[0]) return -1;
    }
    for (int c = 0; c < 64; ++c) {
      if (ega::EgaColourToRgb(static_cast<uint8_t>(c)) == frame->pixels[0]) return c;
    }
    return -1;
  }
  ScreenReader Read(const std::string& name) const {
    const auto frame = ReadPng(out_ / name);
    EXPECT_TRUE(frame.has_value()) << name;
    ScreenReader reader;
    if (frame) reader.OfScreenshot(*frame);
    return reader;
  }
  fs::path root_, out_;
};

TEST_F(OwnDriveTest, DeepWorkingDirectoryShowsItsOwnPictures) {
  const fs::path deep = MakeTree(kDeep);
  // With C: mapped to the root and with C: the host root, as a user runs it.
  for (const std::vector<std::string>& drives :
       {std::vector<std::string>{"--drive", "C=" + root_.string()}, std::vector<std::string>{}}) {
    SCOPED_TRACE(drives.empty() ? "C: is /" : drives[1]);
    std::vector<std::string> args = {"--headless", "--keys", "wait:0.2 " + Snap("x.png") + " Esc"};
    args.insert(args.end(), drives.begin(), drives.end());
    const RunResult show = RunScrview(args, deep);
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(ColourOf("x.png"), kRedColour);

    // The chooser is at the root of D:, the first free letter, which the
    // drive list shows after C:; Left on C: leads to its root.
    args = {"--headless", "--keys",
            "wait:1 " + Snap("chooser.png") + " Left wait:0.5 " + Snap("drives.png") +
                " Up Enter wait:0.5 " + Snap("c.png") + " Esc",
            "/ns"};
    args.insert(args.end(), drives.begin(), drives.end());
    const RunResult choose = RunScrview(args, deep);
    EXPECT_EQ(choose.status, 0) << choose.err;
    const ScreenReader chooser = Read("chooser.png");
    EXPECT_TRUE(chooser.ShowsText(20, 17, "D:\\" + std::string(37, ' '), 14, 5));
    EXPECT_TRUE(chooser.ShowsText(7, 33, "D:", 14, 1));  // the drive label
    EXPECT_TRUE(chooser.ShowsText(7, 18, "pic.scr     ", 0, 7));
    const ScreenReader list = Read("drives.png");
    EXPECT_TRUE(list.ShowsText(6, 34, "C:", 0, 7));
    EXPECT_TRUE(list.ShowsText(7, 33,
                               "\x10"
                               "D:\x11",
                               14, 3));
    EXPECT_TRUE(list.ShowsText(8, 34, "  ", 0, 7));  // no third drive
    EXPECT_TRUE(Read("c.png").ShowsText(20, 17, "C:\\" + std::string(37, ' '), 14, 5));
  }
}

TEST_F(OwnDriveTest, DeepHostPathOnTheCommandLineShowsThatPicture) {
  // The depth, and one whose DOS path from C: would not fit the 126
  // bytes of a DOS command line.
  fs::path deeper;
  for (int i = 0; i < 14; ++i) deeper /= "DIR" + std::to_string(10000 + i);
  for (const fs::path& deep : {kDeep, deeper}) {
    SCOPED_TRACE(deep.string());
    MakeTree(deep);
    for (const fs::path& word : {deep / "pic.scr", root_ / deep / "pic.scr"}) {
      const RunResult r = RunScrview({"--headless", "--drive", "C=" + root_.string(), "--keys",
                                      "wait:0.2 " + Snap("x.png") + " Esc", word.string()},
                                     root_);
      EXPECT_EQ(r.status, 0) << word << ": " << r.err;
      EXPECT_EQ(ColourOf("x.png"), kRedColour) << word;
      fs::remove(out_ / "x.png");
    }
  }
}

}  // namespace
}  // namespace scrview_test
