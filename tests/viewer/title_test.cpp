// What the viewer tells the host is on show, which a window puts in its title.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "tests/e2e/scr_pictures.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/test_host.h"
#include "viewer.h"

namespace {

namespace fs = std::filesystem;

// Records every title; types Esc (or `end_key`) once `titles_before_key` are in.
class TitleHost : public scrview_test::TestHost {
 public:
  void SetTitle(const std::string& name) override {
    titles.push_back(name);
    if (titles.size() == titles_before_key) QueueKey(end_key, end_scan);
  }
  std::vector<std::string> titles;
  size_t titles_before_key = 1;
  uint8_t end_key = 0x1B;
  uint8_t end_scan = 0x01;
};

class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("scrview-title-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs the viewer with `tail` in drive C:, the current directory `cwd` there.
  void RunViewer(const std::string& tail, const std::string& cwd = "") {
    platform::MachineConfig config;
    config.drives.push_back({'C', root_});
    config.host_cwd = root_ / cwd;
    config.command_tail = tail;
    platform::Boot(host_, config);
    viewer::Run();
    platform::ShutdownMachine();
  }

  fs::path root_;
  TitleHost host_;
};

TEST_F(TitleTest, ThePictureOnShowByItsName) {
  struct Row {
    std::string tail;
    std::string title;
  };
  scrview_test::WriteFileBytes(root_ / "pics" / "PIC1.SCR", scrview_test::SolidPicture(1));
  const std::vector<Row> rows = {
      {"pics\\pic1.scr", "PIC1.SCR"},
      {"C:\\PICS\\PIC1.SCR", "PIC1.SCR"},
      {"c:pics\\Pic1.scr", "PIC1.SCR"},  // the tail is upper-cased
  };
  for (const Row& row : rows) {
    host_.titles.clear();
    RunViewer(row.tail);
    EXPECT_EQ(host_.titles, std::vector<std::string>{row.title}) << "tail: " << row.tail;
  }
}

TEST_F(TitleTest, TheSlideShowNamesEachPictureInHostText) {
  scrview_test::WriteFileBytes(root_ / "A.SCR", scrview_test::SolidPicture(1));
  // "obrázek.scr": the code page's name comes back to the host as UTF-8, as
  // the directory list gives it: DOS upper-cases the á through the code page,
  // and the list lowers it through the code page again.
  scrview_test::WriteFileBytes(root_ / "obr\u00E1zek.scr", scrview_test::SolidPicture(4));
  host_.titles_before_key = 3;
  RunViewer("");
  std::vector<std::string> sorted(host_.titles.begin(), host_.titles.begin() + 2);
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"a.scr", "obr\u00E1zek.scr"}));
  EXPECT_EQ(host_.titles[2], host_.titles[0]);  // over again
}

TEST_F(TitleTest, TheChooserItsDirectoryAsTheUserWalks) {
  fs::create_directories(root_ / "pics" / "old");
  scrview_test::WriteFileBytes(root_ / "pics" / "old" / "B.SCR", scrview_test::SolidPicture(2));
  // The list holds "..", then OLD: Down and Enter walk in, then Esc ends.
  host_.titles_before_key = 100;  // no key from the title
  host_.QueueKey(0, 0x50);        // Down
  host_.QueueKey(0x0D, 0x1C);     // Enter
  host_.QueueKey(0x1B, 0x01);     // Esc
  RunViewer("/ns", "pics");
  EXPECT_EQ(host_.titles, (std::vector<std::string>{"C:\\PICS", "C:\\PICS\\OLD"}));

  host_.titles.clear();
  host_.QueueKey(0x1B, 0x01);
  RunViewer("/ns");
  EXPECT_EQ(host_.titles, std::vector<std::string>{"C:\\"});
}

}  // namespace
