// The current drive and each drive's current directory (INT 21h AH=19h, 47h).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos/dos.h"
#include "tests/dos/dos_test_util.h"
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
  fs::path deep7 = root_;
  for (int i = 0; i < 7; ++i) deep7 /= "dir" + std::to_string(i) + "abcd";  // 8 characters each
  const fs::path deep8 = deep7 / "dir7abcd";
  fs::create_directories(deep8);
  fs::create_directories(root_ / "d");
  WriteHostFile((deep7 / "in.txt").lexically_relative(root_).string(), "7");
  WriteHostFile((deep8 / "in.txt").lexically_relative(root_).string(), "8");
  struct Row {
    const char* what;
    std::vector<platform::DriveMapping> drives;
    fs::path cwd;
    uint8_t current;          // AH=19h: 0 = A:
    std::string current_dir;  // AH=47h of the current drive
    std::string holder_dir;   // AH=47h of the drive that holds the working directory
    uint8_t holder;           // 1 = A:
  };
  const Row rows[] = {
      // Seven names and six backslashes are 62 characters: C: reaches them.
      {"62 characters",
       {{'C', root_}},
       deep7,
       2,
       "DIR0ABCD\\DIR1ABCD\\DIR2ABCD\\DIR3ABCD\\DIR4ABCD\\DIR5ABCD\\DIR6ABCD",
       "DIR0ABCD\\DIR1ABCD\\DIR2ABCD\\DIR3ABCD\\DIR4ABCD\\DIR5ABCD\\DIR6ABCD",
       3},
      {"71 characters", {{'C', root_}}, deep8, 3, "", "", 3},
      {"after D:", {{'C', root_}, {'D', root_ / "d"}}, deep8, 4, "", "", 3},
      {"D: is free", {{'C', root_}, {'E', root_ / "d"}}, deep8, 3, "", "", 3},
      {"never a floppy's letter", {{'A', root_}}, deep8, 2, "", "", 1},
      // Below its own root C: reaches the same directory in 62 characters.
      {"a deeper C:",
       {{'C', root_ / "dir0abcd"}},
       deep8,
       2,
       "DIR1ABCD\\DIR2ABCD\\DIR3ABCD\\DIR4ABCD\\DIR5ABCD\\DIR6ABCD\\DIR7ABCD",
       "DIR1ABCD\\DIR2ABCD\\DIR3ABCD\\DIR4ABCD\\DIR5ABCD\\DIR6ABCD\\DIR7ABCD",
       3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Reboot(Config(row.drives, row.cwd));
    EXPECT_EQ(CurrentDrive(), row.current);
    EXPECT_EQ(CurrentDir(0), row.current_dir);
    EXPECT_EQ(CurrentDir(row.holder), row.holder_dir);
    EXPECT_EQ(Read("IN.TXT"), row.cwd == deep7 ? "7" : "8");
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
