// Directories that can be passed but not read (mode 0711 to others): a readable file
// below opens by its name as given, in upper or in lower case. Root reads
// every directory, so this runs in the unprivileged ctest.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/dos/dos_test_util.h"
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

}  // namespace
