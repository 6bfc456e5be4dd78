// The choose-and-view loop as a user meets it: scrview /ns over a small
// directory tree, walked with the keyboard.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ega/colours.h"
#include "tests/e2e/run_scrview.h"
#include "tests/e2e/scr_pictures.h"
#include "tests/support/screen_reader.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t kPictureColour = 36;  // attribute 15 of the picture

class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ = FreshTempDir(name + "_root");
    out_ = FreshTempDir(name + "_out");
    fs::create_directories(root_ / "pics" / "old");
    std::ofstream(root_ / "pics" / "pic1.scr", std::ios::binary) << SolidPicture(kPictureColour);
    std::ofstream(root_ / "top.scr", std::ios::binary) << SolidPicture(1);
    std::ofstream(root_ / "notes.txt") << "not listed";
  }
  void TearDown() override {
    fs::remove_all(root_);
    fs::remove_all(out_);
  }
  RunResult Run(const std::string& keys, const std::string& tail = "/ns") {
    return RunScrview({"--headless", "--drive", "C=" + root_.string(), "--keys", keys, tail},
                      root_);
  }
  std::string Snap(const std::string& name) const { return "snap:" + (out_ / name).string(); }
  ScreenReader Read(const std::string& name, uint8_t colour_15 = 63) const {
    const auto image = ReadPng(out_ / name);
    EXPECT_TRUE(image.has_value()) << name;
    std::array<uint8_t, 16> palette = ega::kDefaultPalette;
    palette[15] = colour_15;
    ScreenReader reader;
    if (image) reader.OfScreenshot(*image, palette);
    return reader;
  }
  fs::path root_, out_;
};

TEST_F(ChooserTest, OpensAtOnceInTheCurrentDirectoryOnAClearedScreen) {
  for (const char* tail : {"/ns", "/NS", "   /nS"}) {
    SCOPED_TRACE(tail);
    const RunResult r = Run("wait:1 " + Snap("open.png") + " Esc", tail);
    EXPECT_EQ(r.status, 0) << r.err;
    const ScreenReader screen = Read("open.png");
    EXPECT_TRUE(screen.ShowsText(5, 18, " Vyber soubor SCR ", 14, 1));
    // The root's first entry is the drive entry, highlighted between its triangles.
    EXPECT_TRUE(screen.ShowsText(6, 17,
                                 "\x10V\x98"
                                 "b\x88r Disk\x96>\x11",
                                 14, 3));
    EXPECT_TRUE(screen.ShowsText(7, 18, "PICS        ", 0, 7));
    EXPECT_TRUE(screen.ShowsText(8, 18, "top.scr     ", 0, 7));
    EXPECT_TRUE(screen.ShowsText(7, 33, "C:", 14, 1));  // the drive label
    EXPECT_TRUE(screen.ShowsText(20, 17, "C:\\" + std::string(37, ' '), 14, 5));
    EXPECT_TRUE(screen.ShowsText(1, 1, std::string(80, ' '), 0, 0));
  }
}

TEST_F(ChooserTest, PicksAPictureInASubdirectoryAndComesBackThere) {
  const RunResult r =
      Run("Down Enter Down Down Enter wait:0.5 " + Snap("picture.png") + " Space wait:1 " +
          Snap("again.png") + " Enter wait:1 " + Snap("parent.png") + " Esc");
  EXPECT_EQ(r.status, 0) << r.err;
  // In C:\PICS: "..", OLD, pic1.scr; the picture fills the screen.
  const auto picture = ReadPng(out_ / "picture.png");
  ASSERT_TRUE(picture.has_value());
  for (uint32_t pixel : picture->pixels) {
    ASSERT_EQ(pixel, ega::EgaColourToRgb(kPictureColour));
  }
  // After a key the chooser opens over the picture, in C:\PICS.
  const ScreenReader again = Read("again.png", kPictureColour);
  EXPECT_TRUE(again.ShowsText(6, 17, "\x10..          \x11", 14, 3));
  EXPECT_TRUE(again.ShowsText(7, 18, "OLD         ", 0, 7));
  EXPECT_TRUE(again.ShowsText(8, 18, "pic1.scr    ", 0, 7));
  EXPECT_TRUE(again.ShowsText(20, 17, "C:\\PICS" + std::string(33, ' '), 14, 5));
  EXPECT_EQ(again.At(1, 1).background, 15);  // the picture around the dialog
  // Enter on ".." in C:\PICS leads to the root C:.
  const ScreenReader parent = Read("parent.png", kPictureColour);
  EXPECT_TRUE(parent.ShowsText(20, 17, "C:\\" + std::string(37, ' '), 14, 5));
}

// Ctrl+Enter (byte 10) ends the list like Enter, and the chooser returns the
// highlighted entry whatever it is; a directory then opens in the chooser.
TEST_F(ChooserTest, CtrlEnterOnADirectoryOpensItInTheChooser) {
  fs::create_directories(root_ / "pics" / "old" / "deeper");
  fs::create_directories(root_ / "album.scr");  // a directory that matches the mask
  struct Row {
    std::string keys;  // from the root C:
    std::string path_line;
  };
  const std::vector<Row> rows = {
      {"Down '\\x0A'", "C:\\ALBUM.SCR"},
      {"Down Down '\\x0A'", "C:\\PICS"},
      {"Down Down Enter '\\x0A'", "C:\\"},  // ".." in C:\PICS
      {"Down Down Enter Down '\\x0A'", "C:\\PICS\\OLD"},
      {"Down Down Enter Down Enter '\\x0A'", "C:\\PICS"},  // ".." in C:\PICS\OLD
      {"Down Down Enter Down Enter Down '\\x0A'", "C:\\PICS\\OLD\\DEEPER"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("keys: " + row.keys);
    const RunResult r = Run(row.keys + " wait:1 " + Snap("dir.png") + " Esc");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const ScreenReader screen = Read("dir.png");
    EXPECT_TRUE(screen.ShowsText(
        20, 17, row.path_line + std::string(40 - row.path_line.size(), ' '), 14, 5));
    // The list starts again at its first entry.
    const std::string first = row.path_line == "C:\\" ? "V\x98"
                                                        "b\x88r Disk\x96>"
                                                      : "..          ";
    EXPECT_TRUE(screen.ShowsText(6, 17, "\x10" + first + "\x11", 14, 3));
  }
  // On a file, Ctrl+Enter shows the picture as Enter does.
  const RunResult r =
      Run("Down Down Enter Down Down '\\x0A' wait:0.5 " + Snap("picture.png") + " Esc Esc");
  EXPECT_EQ(r.status, 0) << r.err;
  const auto picture = ReadPng(out_ / "picture.png");
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->pixels[0], ega::EgaColourToRgb(kPictureColour));
}

// A snapshot right after a key shows what that key did, also while the
// search cursor blinks and when the key ends the program.
TEST_F(ChooserTest, SnapRightAfterAKeyShowsTheScreenAfterThatKey) {
  fs::create_directories(root_ / "beta");
  fs::create_directories(root_ / "bxray");
  struct Row {
    std::string keys;     // the last snapshot, 2.png, is looked at
    int highlighted_row;  // between the markers (the search cursor may cover a letter)
    std::string path_line;
  };
  // In C:\ the entries are the drive entry, BETA, BXRAY, PICS, top.scr on
  // rows 6 to 10; in C:\PICS "..", OLD, pic1.scr.
  const std::vector<Row> rows = {
      {"'b' snap:2.png Esc", 7, "C:\\"},
      {"'b' snap:1.png 'x' snap:2.png Esc", 8, "C:\\"},
      {"'bx' Backspace snap:2.png Esc", 8, "C:\\"},
      {"'p' Enter snap:2.png Esc", 6, "C:\\PICS"},
      {"'p' Enter Down Enter snap:1.png Enter snap:2.png Esc", 6, "C:\\PICS"},
      {"Down Down Esc snap:1.png snap:2.png", 6, "C:\\"},  // at the program's end
      {"'b' wait:0.3 snap:2.png Esc", 7, "C:\\"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("keys: " + row.keys);
    std::string keys = row.keys;
    for (const char* name : {"1.png", "2.png"}) {
      const size_t at = keys.find(std::string("snap:") + name);
      if (at != std::string::npos) keys.replace(at, 10, Snap(name));
    }
    fs::remove(out_ / "2.png");
    const RunResult r = Run(keys);
    EXPECT_EQ(r.status, 0) << r.err;
    const ScreenReader screen = Read("2.png");
    EXPECT_TRUE(screen.ShowsText(row.highlighted_row, 17, "\x10", 14, 3));
    EXPECT_TRUE(screen.ShowsText(row.highlighted_row, 30, "\x11", 14, 3));
    EXPECT_TRUE(screen.ShowsText(
        20, 17, row.path_line + std::string(40 - row.path_line.size(), ' '), 14, 5));
  }
}

// ListSelect counts in 16 bits: a directory of more entries than that shows
// the first of them in the usual order (directories, then files), the
// chooser's own first entry among the 32,767, and stays usable.
TEST_F(ChooserTest, AHugeDirectoryShowsItsFirstEntriesAndStaysUsable) {
  const fs::path big = root_ / "big";
  fs::create_directories(big / "dir0");
  fs::create_directories(big / "dir1");
  constexpr int kFiles = 32768;  // with the two directories 32,770 entries
  for (int i = 0; i < kFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%05d.scr", i);
    std::ofstream(big / name, std::ios::binary);
  }
  // "..", DIR0, DIR1 and f00000.scr to f32763.scr: 32,767 entries.
  std::ofstream(big / "f32763.scr", std::ios::binary) << SolidPicture(kPictureColour);
  struct Row {
    std::string keys;  // in C:\BIG
    std::string highlighted;
  };
  const std::vector<Row> rows = {
      {"End", "f32763.scr  "},           {"Up", "f32763.scr  "},  // round from the first entry
      {"End Down Down", "DIR0        "}, {"'f3276'", "f32760.scr  "},
      {"'f32764'", "f32760.scr  "},  // past the cut: not found, stays
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("keys: " + row.keys);
    const RunResult r = RunScrview({"--headless", "--drive", "C=" + root_.string(), "--keys",
                                    row.keys + " wait:0.2 " + Snap("big.png") + " Esc", "/ns"},
                                   big);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const ScreenReader screen = Read("big.png");
    EXPECT_TRUE(screen.ShowsText(20, 17, "C:\\BIG" + std::string(34, ' '), 14, 5));
    // Column 22 left out: the search cursor may blink under it.
    bool shown = false;
    for (int list_row = 6; list_row <= 15 && !shown; ++list_row) {
      shown = screen.ShowsText(list_row, 18, row.highlighted.substr(0, 4), 14, 3) &&
              screen.ShowsText(list_row, 23, row.highlighted.substr(5), 14, 3);
    }
    EXPECT_TRUE(shown) << row.highlighted;
  }
  // Enter on the last entry shows that picture.
  const RunResult r = RunScrview({"--headless", "--drive", "C=" + root_.string(), "--keys",
                                  "End Enter wait:0.5 " + Snap("picture.png") + " Esc Esc", "/ns"},
                                 big);
  EXPECT_EQ(r.status, 0) << r.err;
  const auto picture = ReadPng(out_ / "picture.png");
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->pixels[0], ega::EgaColourToRgb(kPictureColour));
}

TEST_F(ChooserTest, EscEndsWithStatusZeroAndTouchesNoFile) {
  const auto before = DirectoryStock(root_);
  const RunResult r = Run("Down Enter Right Esc Esc");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(DirectoryStock(root_), before);
}

}  // namespace
}  // namespace scrview_test
