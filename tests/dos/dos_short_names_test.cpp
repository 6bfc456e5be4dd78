// Find and open agree on names: every name is cut to 8.3 before it is looked
// up, a long host name is reached through its alias only, and create makes
// the cut name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos_test_util.h"
#include "tests/support/machine_fixture.h"

namespace {

namespace fs = std::filesystem;
using scrview_test::DosSearcher;
using scrview_test::ReadThrough;
using scrview_test::WriteThrough;

class DosShortNamesTest : public scrview_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    WriteHostFile("LONGNAME.SCR", "short");
    WriteHostFile("Long Name Picture.scr", "long");  // LONGNA~1.SCR
    WriteHostFile("pics/a.scr", "a");
  }
  bool Found(const std::string& name) {
    DosSearcher dos(*machine_);
    return dos.First(name, 0x07) == 0;
  }
};

TEST_F(DosShortNamesTest, FindAndOpenAgree) {
  const struct {
    std::string name;
    std::string result;  // what opening reads, or its error
  } rows[] = {
      {"LONGNAME.SCR", "short"},
      {"LONGNAMEXYZ.SCR", "short"},  // cut to LONGNAME.SCR
      {"longnamexyz.scrx", "short"},
      {"LONGNA~1.SCR", "long"},
      {"Long Name Picture.scr", "File not found"},  // its alias only
      {"LONG NAM.SCR", "File not found"},
      {"PICTURES\\A.SCR", "Path not found"},  // directories are cut too
      {"PICSXXXXXX\\A.SCR", "Path not found"},
      {"PICS.XXXX\\A.SCR", "Path not found"},
      {"PICS\\A.SCRIPT", "a"},
      {"A.B.C", "File not found"},  // no 8.3 name at all
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ReadThrough(row.name), row.result) << row.name;
    const bool opens = row.result.find(' ') == std::string::npos;
    if (row.result != "Path not found") {
      EXPECT_EQ(Found(row.name), opens) << row.name;
    }
  }
}

TEST_F(DosShortNamesTest, CreateMakesTheCutName) {
  const struct {
    std::string name;
    std::string error;
    std::string host_name;  // the file made, "" for none
    std::string found;      // what a search for it then gives
  } rows[] = {
      {"ABCDEFGHIJ.SCRX", "", "ABCDEFGH.SCR", "ABCDEFGH.SCR"},
      {"newpicture.scr", "", "newpictu.scr", "NEWPICTU.SCR"},
      {"\x91lu\x9Fou\x87k\x98.scr", "", "žluťoučk.scr", "\x92LU\x86OU\x80K.SCR"},
      {"LONGNAMEXYZ.SCR", "", "", "LONGNAME.SCR"},  // the file that is there
      {"My picture.scr", "Bad file name", "", ""},
      {"A.B.C", "Bad file name", "", ""},
  };
  for (const auto& row : rows) {
    const auto before = std::distance(fs::directory_iterator(root_), {});
    EXPECT_EQ(WriteThrough(row.name, "new"), row.error) << row.name;
    const auto made = std::distance(fs::directory_iterator(root_), {}) - before;
    EXPECT_EQ(made, row.host_name.empty() ? 0 : 1) << row.name;
    if (!row.host_name.empty()) {
      EXPECT_EQ(ReadHostFile(row.host_name), "new") << row.name;
    }
    if (!row.found.empty()) {
      DosSearcher dos(*machine_);
      EXPECT_EQ(dos.Names(row.name, 0x07), std::vector<std::string>{row.found}) << row.name;
    }
  }
  EXPECT_EQ(ReadHostFile("Long Name Picture.scr"), "long");
}

}  // namespace
