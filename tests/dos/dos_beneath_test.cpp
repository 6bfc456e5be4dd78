// No DOS path leaves its drive, through symbolic links neither: a link to a
// place inside the drive works as that place, one that leads out or nowhere
// is not there. Runs with the kernel's resolution and with the walk, as root
// and (ctest dos_test_unprivileged) as an unprivileged user.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "dos_test_util.h"
#include "host_beneath.h"
#include "tests/support/machine_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::dos::BeneathMode;
using scrview_test::DosSearcher;
using scrview_test::Found;
using scrview_test::ReadThrough;
using scrview_test::WriteThrough;

// C: is drive/ of the fixture's directory; OUTSIDE/ beside it holds what no
// DOS path may reach.
class DosBeneathTest : public scrview_test::MachineTest,
                       public ::testing::WithParamInterface<BeneathMode> {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    platform::dos::SetBeneathMode(GetParam());
    drive_ = root_ / "drive";
    outside_ = root_ / "OUTSIDE";
    WriteHostFile("OUTSIDE/secret.txt", "secret");
    WriteHostFile("drive/pics/a.scr", "inside a");
    Link("..", "UPDIR");
    Link("pics/a.scr", "IN.TXT");
    Link((drive_ / "pics" / "a.scr").string(), "ABSIN.TXT");
    Link("../OUTSIDE/secret.txt", "OUT.TXT");
    Link((outside_ / "secret.txt").string(), "ABSOUT.TXT");
    Link("nowhere.txt", "DANGLE.TXT");
    Link("LOOP.TXT", "LOOP.TXT");
    Link("pics", "INDIR");
    Link(outside_.string(), "OUTDIR");
    Link(".", "SELF");
    Link("../..", "pics/UP2");
    Link("../pics/a.scr", "pics/BACK.TXT");
    Link((drive_ / "..").string() + "/OUTSIDE", "DOTDOT");  // under the root's path, but out
    platform::MachineConfig config;
    config.drives.push_back({'C', drive_});
    config.host_cwd = drive_;
    Reboot(config);
  }
  void TearDown() override {
    platform::dos::SetBeneathMode(BeneathMode::kAuto);
    MachineTest::TearDown();
  }
  void Link(const std::string& target, const std::string& name) {
    fs::create_symlink(target, drive_ / name);
  }

  fs::path drive_, outside_;
};

TEST_P(DosBeneathTest, LinksLeadOnlyToPlacesInsideTheDrive) {
  const struct {
    std::string dos_name;
    std::string result;
  } rows[] = {
      {"PICS\\A.SCR", "inside a"},
      {"IN.TXT", "inside a"},
      {"ABSIN.TXT", "inside a"},  // absolute, but inside
      {"PICS\\BACK.TXT", "inside a"},
      {"INDIR\\A.SCR", "inside a"},
      {"SELF\\SELF\\PICS\\A.SCR", "inside a"},
      {"OUT.TXT", "File not found"},
      {"ABSOUT.TXT", "File not found"},
      {"DANGLE.TXT", "File not found"},
      {"LOOP.TXT", "File not found"},
      {"UPDIR\\OUTSIDE\\SECRET.TXT", "Path not found"},
      {"OUTDIR\\SECRET.TXT", "Path not found"},
      {"PICS\\UP2\\OUTSIDE\\SECRET.TXT", "Path not found"},
      {"DOTDOT\\SECRET.TXT", "Path not found"},
      {"SELF\\UPDIR\\OUTSIDE\\SECRET.TXT", "Path not found"},
      {"..\\OUTSIDE\\SECRET.TXT", "Path not found"},  // the root's parent is the root
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ReadThrough(row.dos_name), row.result) << row.dos_name;
  }
}

TEST_P(DosBeneathTest, WritesNeverReachOutside) {
  const struct {
    std::string dos_name;
    std::string error;
  } rows[] = {
      {"OUT.TXT", "Permission denied"},  // the name is taken, by nothing DOS sees
      {"ABSOUT.TXT", "Permission denied"},
      {"DANGLE.TXT", "Permission denied"},  // would create the file outside
      {"OUTDIR\\NEW.TXT", "Path not found"},
      {"UPDIR\\OUTSIDE\\SECRET.TXT", "Path not found"},
      {"IN.TXT", ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(WriteThrough(row.dos_name, "written"), row.error) << row.dos_name;
  }
  EXPECT_EQ(scrview_test::ReadFileBytes(outside_ / "secret.txt"), "secret");
  EXPECT_EQ(std::distance(fs::directory_iterator(outside_), {}), 1);
  EXPECT_FALSE(fs::exists(drive_ / "nowhere.txt"));
  EXPECT_EQ(ReadHostFile("drive/pics/a.scr"), "writtena");
}

TEST_P(DosBeneathTest, SearchesListOnlyWhatOpens) {
  DosSearcher dos(*machine_);
  EXPECT_EQ(dos.All("C:\\*.*", 0x10),
            (std::vector<Found>{
                {"ABSIN.TXT", 0}, {"IN.TXT", 0}, {"INDIR", 0x10}, {"SELF", 0x10}, {"PICS", 0x10}}));
  EXPECT_EQ(dos.Names("PICS\\*.*", 0x10),
            (std::vector<std::string>{".", "..", "BACK.TXT", "A.SCR"}));
  EXPECT_EQ(dos.First("UPDIR\\*.*", 0x10), 3);  // path not found
  EXPECT_EQ(dos.First("OUT.TXT", 0), 18);
}

// A directory swapped for a link to the outside again and again while the
// same name is opened: every open reads the inside file or fails.
TEST_P(DosBeneathTest, ARenameDuringTheOpenDoesNotLeadOut) {
  WriteHostFile("drive/swap/a.scr", "inside");
  WriteHostFile("OUTSIDE/a.scr", "outside");
  Link("../OUTSIDE", "evil");
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    const std::string a = (drive_ / "swap").string(), b = (drive_ / "evil").string();
    while (!stop) ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
  });
  int inside = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string result = ReadThrough("SWAP\\A.SCR");
    ASSERT_NE(result, "outside") << "open number " << i;
    inside += result == "inside";
  }
  stop = true;
  swapper.join();
  RecordProperty("inside", inside);
}

INSTANTIATE_TEST_SUITE_P(Resolvers, DosBeneathTest,
                         ::testing::Values(BeneathMode::kAuto, BeneathMode::kWalkOnly),
                         [](const auto& test) {
                           return test.param == BeneathMode::kAuto ? "Kernel" : "Walk";
                         });

}  // namespace
