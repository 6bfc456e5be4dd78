// Directories that can be passed but not read (mode 0711 to others): a readable file
// below opens by its name as given, in upper or in lower case. Root reads
// every directory, so this runs in the unprivileged ctest.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dos_test_util.h"
#include "tests/support/machine_fixture.h"

namespace {

using scrview_test::DosSearcher;
using scrview_test::ReadThrough;

class DosUnlistedTest : public scrview_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    if (geteuid() == 0)
      GTEST_SKIP() << "root reads every directory: dos_test_unprivileged runs this";
    for (const char* name : {"locked/pic.scr", "locked/PIC2.SCR", "locked/Mixed.scr",
                             "locked/inner/a.txt", "locked/kořen.txt", "locked/longname.txt"}) {
      WriteHostFile(name, name);
    }
    // 0711 for everyone but the owner; the test is the owner here.
    ASSERT_EQ(chmod((root_ / "locked").c_str(), 0311), 0);
  }
  void TearDown() override {
    chmod((root_ / "locked").c_str(), 0755);
    MachineTest::TearDown();
  }
};

TEST_F(DosUnlistedTest, FilesOpenByTheirNamesInAnyOfThreeCases) {
  const struct {
    std::string name;
    std::string result;
  } rows[] = {
      {"LOCKED\\PIC.SCR", "locked/pic.scr"},    // in lower case
      {"locked\\pic2.scr", "locked/PIC2.SCR"},  // in upper case
      {"LOCKED\\Pic.scr", "locked/pic.scr"},
      {"LOCKED\\Mixed.scr", "locked/Mixed.scr"},  // as given
      {"LOCKED\\MIXED.SCR", "File not found"},
      {"LOCKED\\INNER\\A.TXT", "locked/inner/a.txt"},
      {"LOCKED\\KO\x9E"
       "EN.TXT",
       "locked/kořen.txt"},
      {"LOCKED\\LONGNAMEXYZ.TXT", "locked/longname.txt"},  // cut first
      {"LOCKED\\MISSING.SCR", "File not found"},
      {"LOCKED\\NODIR\\A.TXT", "Path not found"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ReadThrough(row.name), row.result) << row.name;
  }
  DosSearcher dos(*machine_);
  EXPECT_EQ(dos.First("LOCKED\\*.*", 0x10), 5);  // access denied: nothing to list
}

// A working directory beneath it whose name would need an alias, which only
// a listing gives, is reached on a drive of its own; one whose names are all
// 8.3 names stays on the drive that holds it.
TEST_F(DosUnlistedTest, WorkingDirectoryBeneathItIsReachedOnADriveOfItsOwnWhereItMustBe) {
  WriteHostFile("locked/long name/in.txt", "long name");
  WriteHostFile("locked/inner/in.txt", "inner");
  const struct {
    std::string cwd;
    uint8_t drive;  // 0 = A:
    std::vector<std::string> listed;
  } rows[] = {
      {"locked/long name", 3, {"IN.TXT"}},
      {"locked/inner", 2, {".", "..", "A.TXT", "IN.TXT"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.cwd);
    platform::MachineConfig config;
    config.drives.push_back({'C', root_});
    config.host_cwd = root_ / row.cwd;
    Reboot(config);
    platform::Registers regs;
    regs.ax = 0x1900;
    platform::Interrupt(0x21, regs);
    EXPECT_EQ(regs.al(), row.drive);
    EXPECT_EQ(ReadThrough("IN.TXT"), row.cwd.substr(7));
    DosSearcher dos(*machine_);
    EXPECT_EQ(dos.Names("*.*", 0x10), row.listed);
  }
}

}  // namespace
