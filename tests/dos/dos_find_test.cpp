#include <gtest/gtest.h>

#include <filesystem>

#include "dos_test_util.h"
#include "tests/support/machine_fixture.h"

namespace {

using scrview_test::DosSearcher;
using scrview_test::Found;
namespace fs = std::filesystem;

class DosFindTest : public scrview_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    WriteHostFile("plain.txt", "12345");
    WriteHostFile(".hidden", "h");
    WriteHostFile("locked.txt", "");
    fs::permissions(root_ / "locked.txt", fs::perms::owner_read | fs::perms::group_read);
    fs::create_directories(root_ / "sub" / "deeper");
    fs::create_directories(root_ / ".secret");
    WriteHostFile("sub/pic1.scr", "");
    WriteHostFile("sub/Pic2.SCR", "");
    WriteHostFile("sub/notes.txt", "");
  }
  void TearDown() override {
    fs::permissions(root_ / "locked.txt", fs::perms::owner_all);
    MachineTest::TearDown();
  }
};

TEST_F(DosFindTest, AttributeMaskSelectsHiddenAndDirectoryEntries) {
  DosSearcher dos(*machine_);
  const Found plain{"PLAIN.TXT", 0x00}, locked{"LOCKED.TXT", 0x01}, hidden{"HIDDEN~1", 0x02},
      sub{"SUB", 0x10}, secret{"SECRET~1", 0x12};
  const struct {
    uint16_t mask;
    std::vector<Found> found;
  } rows[] = {
      // Host names sorted: ".hidden" < ".secret" < "locked.txt" < "plain.txt" < "sub".
      {0x00, {locked, plain}},
      {0x01, {locked, plain}},
      {0x02, {hidden, locked, plain}},
      {0x07, {hidden, locked, plain}},
      {0x10, {locked, plain, sub}},  // a hidden directory needs both bits
      {0x12, {hidden, secret, locked, plain, sub}},
      {0x08, {}},  // the volume label alone; there is none
  };
  for (const auto& row : rows) {
    EXPECT_EQ(dos.All("C:\\*.*", row.mask), row.found) << "mask " << row.mask;
  }
}

TEST_F(DosFindTest, DotEntriesOnlyBelowTheRoot) {
  DosSearcher dos(*machine_);
  // In host byte order: "Pic2.SCR" before "deeper", "notes.txt", "pic1.scr".
  EXPECT_EQ(dos.Names("C:\\SUB\\*.*", 0x10),
            (std::vector<std::string>{".", "..", "PIC2.SCR", "DEEPER", "NOTES.TXT", "PIC1.SCR"}));
  EXPECT_EQ(dos.All("C:\\SUB\\*.*", 0x10)[1], (Found{"..", 0x10}));
  EXPECT_EQ(dos.Names("C:\\SUB\\*.*", 0),
            (std::vector<std::string>{"PIC2.SCR", "NOTES.TXT", "PIC1.SCR"}));
  EXPECT_EQ(dos.Names("SUB\\*.SCR", 0x10), (std::vector<std::string>{"PIC2.SCR", "PIC1.SCR"}));
  EXPECT_EQ(dos.Names("sub/deeper/*.*", 0x10), (std::vector<std::string>{".", ".."}));
}

TEST_F(DosFindTest, RecordHoldsAttributeSizeAndName) {
  DosSearcher dos(*machine_);
  ASSERT_EQ(dos.First("PLAIN.TXT", 0), 0);
  EXPECT_EQ(
      machine_->ReadBlock({dos.dta().segment, static_cast<uint16_t>(dos.dta().offset + 21)}, 1),
      std::string(1, '\0'));
  EXPECT_EQ(machine_->PeekWord(dos.dta().Linear() + 26), 5);  // size
  EXPECT_EQ(machine_->PeekWord(dos.dta().Linear() + 28), 0);
  EXPECT_NE(machine_->PeekWord(dos.dta().Linear() + 24), 0);  // a date
  EXPECT_EQ(
      machine_->ReadBlock({dos.dta().segment, static_cast<uint16_t>(dos.dta().offset + 30)}, 13),
      std::string("PLAIN.TXT\0\0\0\0", 13));
}

TEST_F(DosFindTest, ResultCodes) {
  DosSearcher dos(*machine_);
  const struct {
    std::string search_path;
    uint16_t ax;
  } rows[] = {
      {"C:\\*.*", 0},
      {"c:\\plain.txt", 0},
      {"C:\\*.XYZ", 18},          // nothing matches
      {"C:\\NOWHERE\\*.*", 3},    // a directory on the way is missing
      {"C:\\PLAIN.TXT\\*.*", 3},  // a file on the way
      {"Q:\\*.*", 3},             // no such drive
      {"C:\\SUB\\", 2},           // no name at all
      {"C:\\A.B.C", 2},           // no DOS name
      {"C:\\NUL", 0},             // the NUL device, in every directory
      {"C:\\SUB\\nul", 0},
      {"C:\\NOWHERE\\NUL", 3},
      {"Q:\\NUL", 3},
  };
  for (const auto& row : rows) {
    bool carry = false;
    EXPECT_EQ(dos.First(row.search_path, 0), row.ax) << row.search_path;
    EXPECT_EQ(dos.First(row.search_path, 0, &carry) != 0, carry) << row.search_path;
  }
  ASSERT_EQ(dos.First("C:\\NUL", 0), 0);
  EXPECT_EQ(dos.Current(), (Found{"NUL", 0x40}));
  EXPECT_EQ(dos.Next(), 18);
}

TEST_F(DosFindTest, FindNextEndsWithNoMoreFilesAndAfterAFailedFindFirst) {
  DosSearcher dos(*machine_);
  ASSERT_EQ(dos.First("C:\\*.TXT", 0), 0);
  EXPECT_EQ(dos.Next(), 0);
  bool carry = false;
  EXPECT_EQ(dos.Next(&carry), 18);
  EXPECT_TRUE(carry);
  EXPECT_EQ(dos.Next(), 18);

  ASSERT_EQ(dos.First("C:\\*.*", 0x10), 0);  // a search with entries left ...
  EXPECT_EQ(dos.First("C:\\*.XYZ", 0), 18);  // ... ends with a failed find first
  EXPECT_EQ(dos.Next(), 18);
}

TEST_F(DosFindTest, EachSearchReadsTheDirectoryAnew) {
  DosSearcher dos(*machine_);
  EXPECT_EQ(dos.Names("SUB\\*.TXT", 0), (std::vector<std::string>{"NOTES.TXT"}));
  WriteHostFile("sub/added.txt", "");
  EXPECT_EQ(dos.Names("SUB\\*.TXT", 0), (std::vector<std::string>{"ADDED.TXT", "NOTES.TXT"}));
}

TEST_F(DosFindTest, TwoSearchesGoOnSideBySide) {
  DosSearcher outer(*machine_), inner(*machine_);
  ASSERT_EQ(outer.First("C:\\*.*", 0x10), 0);
  EXPECT_EQ(outer.Current().name, "LOCKED.TXT");
  EXPECT_EQ(inner.Names("SUB\\*.SCR", 0), (std::vector<std::string>{"PIC2.SCR", "PIC1.SCR"}));
  // Find next works on the record installed last: switch back to the outer one.
  platform::Registers regs;
  regs.ax = 0x1A00;
  regs.ds = outer.dta().segment;
  regs.dx = outer.dta().offset;
  platform::Interrupt(0x21, regs);
  ASSERT_EQ(outer.Next(), 0);
  EXPECT_EQ(outer.Current().name, "PLAIN.TXT");
}

}  // namespace
