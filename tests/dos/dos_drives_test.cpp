// The current drive and each drive's current directory (INT 21h AH=19h, 47h).
#include <gtest/gtest.h>

#include <filesystem>

#include "dos_test_util.h"
#include "platform/dos/dos.h"
#include "tests/support/machine_fixture.h"

namespace {

namespace fs = std::filesystem;
using scrview_test::ErrorOf;

class DosDrivesTest : public scrview_test::MachineTest {
 protected:
  platform::MachineConfig Config(std::vector<platform::DriveMapping> drives, const fs::path& cwd) {
    platform::MachineConfig config;
    config.drives = std::move(drives);
    config.host_cwd = cwd;
    return config;
  }

  uint8_t CurrentDrive() {
    platform::Registers regs;
    regs.ax = 0x1900;
    platform::Interrupt(0x21, regs);
    return regs.al();
  }

  // AH=47h into a buffer filled with 'x'; the text up to the first zero, or
  // "error N" with the buffer checked untouched.
  std::string CurrentDir(uint8_t drive) {
    const platform::FarPtr buffer = machine_->AllocStatic(64);
    machine_->WriteBlock(buffer, std::string(64, 'x'));
    platform::Registers regs;
    regs.ax = 0x4700;
    regs.dx = drive;
    regs.ds = buffer.segment;
    regs.si = buffer.offset;
    platform::Interrupt(0x21, regs);
    if (regs.flags & platform::kCarryFlag) {
      EXPECT_EQ(machine_->ReadBlock(buffer, 64), std::string(64, 'x'));
      return "error " + std::to_string(regs.ax);
    }
    return machine_->ReadAsciiz(buffer, 64);
  }

  std::string Read(const std::string& dos_name) {
    std::string text;
    const std::string error = ErrorOf([&] {
      platform::OpenForRead(dos_name, 1);
      text = platform::ReadBytes(1, 100);
      platform::Close(1);
    });
    return error.empty() ? text : error;
  }
};

TEST_F(DosDrivesTest, EachDriveHasItsOwnCurrentDirectory) {
  fs::create_directories(root_ / "c" / "Work");
  fs::create_directories(root_ / "d" / "Work" / "Long directory name");
  WriteHostFile("d/Work/Long directory name/here.txt", "deep on D");
  WriteHostFile("c/here.txt", "root of C");
  Reboot(Config({{'C', root_}, {'D', root_ / "d"}, {'A', root_ / "c" / "Work"}},
                root_ / "d" / "Work" / "Long directory name"));
  // D: holds the working directory more deeply than C:; A: does not hold it.
  EXPECT_EQ(CurrentDrive(), 3);
  EXPECT_EQ(CurrentDir(0), "WORK\\LONGDI~1");
  EXPECT_EQ(CurrentDir(4), "WORK\\LONGDI~1");
  EXPECT_EQ(CurrentDir(3), "");  // C: at its root
  EXPECT_EQ(CurrentDir(1), "");
  EXPECT_EQ(CurrentDir(5), "error 15");  // no E:
  EXPECT_EQ(CurrentDir(2), "error 15");
  EXPECT_EQ(Read("HERE.TXT"), "deep on D");
  EXPECT_EQ(Read("C:C\\HERE.TXT"), "root of C");
}

TEST_F(DosDrivesTest, WorkingDirectoryOutsideEveryDrive) {
  fs::create_directories(root_ / "d");
  fs::create_directories(root_ / "elsewhere");
  Reboot(Config({{'A', root_ / "a"}, {'D', root_ / "d"}}, root_ / "elsewhere"));
  EXPECT_EQ(CurrentDrive(), 3);  // the first of C:-Z:
  EXPECT_EQ(CurrentDir(0), "");
  Reboot(Config({{'B', root_ / "b"}, {'A', root_ / "a"}}, root_ / "elsewhere"));
  EXPECT_EQ(CurrentDrive(), 0);  // only floppies: A:
}

TEST_F(DosDrivesTest, WithoutDrivesCIsTheHostRoot) {
  WriteHostFile("x.txt", "found");
  Reboot(Config({}, root_));
  EXPECT_EQ(CurrentDrive(), 2);
  EXPECT_EQ(Read("X.TXT"), "found");
  EXPECT_EQ(CurrentDir(0).empty(), false);
}

// A working directory that its drive's path cannot reach within DOS's 63
// characters becomes the root of a drive of its own, the first free letter
// from C:, and that drive is current; the drive that holds it stays at its root.
TEST_F(DosDrivesTest, DeepWorkingDirectoryGetsADriveOfItsOwn) {
  // Six names of 8 characters and five backslashes: 53 characters.
  const std::string six = "dir0abcd/dir1abcd/dir2abcd/dir3abcd/dir4abcd/dir5abcd";
  const std::string six_dos = "DIR0ABCD\\DIR1ABCD\\DIR2ABCD\\DIR3ABCD\\DIR4ABCD\\DIR5ABCD";
  const std::string seven = six + "/dir6abcd", eight = seven + "/dir7abcd";
  for (const std::string& cwd :
       {six + "/abcde.xyz", six + "/abcdef.xyz", six + "/Long directory name", seven, eight}) {
    WriteHostFile(cwd + "/in.txt", cwd);
  }
  fs::create_directories(root_ / "d");
  struct Row {
    std::vector<platform::DriveMapping> drives;
    std::string cwd;          // below root_
    uint8_t current;          // AH=19h: 0 = A:
    std::string current_dir;  // AH=47h of the current drive
    uint8_t holder;           // the drive that holds the working directory: 1 = A:
    std::string holder_dir;   // AH=47h of it
  };
  // clang-format off
  const Row rows[] = {
      // 63 characters are DOS's; a 64th is beyond C:'s reach.
      {{{'C', root_}}, six + "/abcde.xyz", 2, six_dos + "\\ABCDE.XYZ", 3, six_dos + "\\ABCDE.XYZ"},
      {{{'C', root_}}, six + "/abcdef.xyz", 3, "", 3, ""},
      // An alias counts as DOS writes it: 62 characters.
      {{{'C', root_}}, six + "/Long directory name", 2, six_dos + "\\LONGDI~1", 3, six_dos + "\\LONGDI~1"},
      {{{'C', root_}}, eight, 3, "", 3, ""},
      // The first free letter: after D:, D: itself, and never a floppy's.
      {{{'C', root_}, {'D', root_ / "d"}}, eight, 4, "", 3, ""},
      {{{'C', root_}, {'E', root_ / "d"}}, eight, 3, "", 3, ""},
      {{{'A', root_}}, eight, 2, "", 1, ""},
      // Below its own root C: reaches the same directory in 62 characters.
      {{{'C', root_ / "dir0abcd"}}, eight, 2, "DIR1ABCD\\DIR2ABCD\\DIR3ABCD\\DIR4ABCD\\DIR5ABCD\\DIR6ABCD\\DIR7ABCD", 3, "DIR1ABCD\\DIR2ABCD\\DIR3ABCD\\DIR4ABCD\\DIR5ABCD\\DIR6ABCD\\DIR7ABCD"},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(1, row.drives[0].letter) + "=" + row.drives[0].host_dir.string() +
                 (row.drives.size() > 1 ? " and more, " : ", ") + "in " + row.cwd);
    Reboot(Config(row.drives, root_ / row.cwd));
    EXPECT_EQ(CurrentDrive(), row.current);
    EXPECT_EQ(CurrentDir(0), row.current_dir);
    EXPECT_EQ(CurrentDir(row.holder), row.holder_dir);
    EXPECT_EQ(Read("IN.TXT"), row.cwd);
  }
}

TEST_F(DosDrivesTest, DeepWorkingDirectoryWithEveryLetterTakenIsPathNotFound) {
  fs::path deep = root_;
  for (int i = 0; i < 8; ++i) deep /= "dir" + std::to_string(i) + "abcd";
  fs::create_directories(deep);
  std::vector<platform::DriveMapping> drives;
  for (char letter = 'C'; letter <= 'Z'; ++letter) drives.push_back({letter, root_});
  Reboot(Config(drives, deep));
  // Not silently an ancestor of it: the first call of DOS ends the program.
  EXPECT_EQ(ErrorOf([&] { CurrentDrive(); }), "Path not found");
  drives.pop_back();
  Reboot(Config(drives, deep));
  EXPECT_EQ(CurrentDrive(), 'Z' - 'A');
}

}  // namespace
