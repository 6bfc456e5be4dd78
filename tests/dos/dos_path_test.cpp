// DOS names resolved to host files, seen through the file layer: each host
// file holds its own host path, so a read shows which file a name reached.
#include <gtest/gtest.h>

#include "dos_test_util.h"
#include "platform/dos/dos.h"
#include "tests/support/machine_fixture.h"

namespace {

using scrview_test::ReadThrough;

class DosPathTest : public scrview_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    for (const char* name : {"Pics/readme.txt", "Pics/Old/a.scr", "long file name.scr", "čtení.scr",
                             "top.txt", "Pics/Old/top.txt"}) {
      WriteHostFile(name, name);
    }
  }
};

TEST_F(DosPathTest, NamesResolveAsDosResolvesThem) {
  const struct {
    std::string dos_name;
    std::string result;
  } rows[] = {
      {"PICS\\README.TXT", "Pics/readme.txt"},
      {"pics/readme.txt", "Pics/readme.txt"},
      {"C:\\PICS\\OLD\\A.SCR", "Pics/Old/a.scr"},
      {"c:pics\\old\\a.scr", "Pics/Old/a.scr"},
      {"\\Pics\\.\\Old\\..\\README.TXT", "Pics/readme.txt"},
      {"C:\\..\\..\\TOP.TXT", "top.txt"},  // the root's parent is the root
      {"PICS\\OLD\\..\\..\\..\\TOP.TXT", "top.txt"},
      {"PICS\\README.TXT   ", "Pics/readme.txt"},  // trailing blanks are no part of it
      {"README.TXT.", "File not found"},
      {"TOP.TXT.", "top.txt"},
      {"\x87TEN\xA1.SCR", "čtení.scr"},  // the Kamenicky letters of the host name
      {"\x80TEN\x8B.SCR", "čtení.scr"},  // in either case
      {"LONGFI~1.SCR", "long file name.scr"},
      {"Long File Name.scr", "File not found"},  // a long name has its alias only
      {"PICS\\*.TXT", "Bad file name"},
      {"PICS\\R?ADME.TXT", "Bad file name"},
      {"*\\README.TXT", "Bad file name"},
      {"", "Bad file name"},
      {"MISSING.TXT", "File not found"},
      {"PICS", "Permission denied"},  // a directory is no file
      {"PICS\\..", "Permission denied"},
      {"NODIR\\README.TXT", "Path not found"},
      {"TOP.TXT\\X", "Path not found"},  // a file on the way
      {"PICS\\\\README.TXT", "Path not found"},
      {"Q:\\TOP.TXT", "Path not found"},  // no drive Q:
      {"TOP\x01.TXT", "Bad file name"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ReadThrough(row.dos_name), row.result) << row.dos_name;
  }
}

TEST_F(DosPathTest, RelativeNamesStartAtTheCurrentDirectory) {
  platform::MachineConfig config;
  config.drives.push_back({'C', root_});
  config.host_cwd = root_ / "Pics" / "Old";
  Reboot(config);
  EXPECT_EQ(ReadThrough("A.SCR"), "Pics/Old/a.scr");
  EXPECT_EQ(ReadThrough("TOP.TXT"), "Pics/Old/top.txt");
  EXPECT_EQ(ReadThrough("..\\README.TXT"), "Pics/readme.txt");
  EXPECT_EQ(ReadThrough("\\TOP.TXT"), "top.txt");
  EXPECT_EQ(ReadThrough("C:TOP.TXT"), "Pics/Old/top.txt");
}

TEST_F(DosPathTest, SymlinkInsideTheDriveIsFollowed) {
  std::filesystem::create_directory_symlink(root_ / "Pics", root_ / "linked");
  EXPECT_EQ(ReadThrough("LINKED\\README.TXT"), "Pics/readme.txt");
}

}  // namespace
