// CurrentDir, DriveList, FileExists and DriveReady over host drives.
#include "sluzby/drives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "tests/support/machine_fixture.h"

namespace {

class DrivesTest : public scrview_test::MachineTest {
 protected:
  // Boots with C: at root_ (current directory root_/cwd) and the given other
  // drives, each at a fresh subdirectory of root_.
  void BootWith(const std::string& letters, const std::string& cwd = "") {
    platform::MachineConfig config;
    config.drives.push_back({'C', root_});
    for (char letter : letters) {
      const auto dir = root_ / ("drive_" + std::string(1, letter));
      std::filesystem::create_directories(dir);
      config.drives.push_back({letter, dir});
    }
    std::filesystem::create_directories(root_ / cwd);
    config.host_cwd = root_ / cwd;
    Reboot(config);
  }
};

TEST_F(DrivesTest, CurrentDirGivesFullPathOfDrive) {
  BootWith("D", "PICS/OLD");
  struct Row {
    std::string drive, path, written_back;
  };
  for (const Row& row : {Row{"", "C:\\PICS\\OLD", ""}, Row{"c:", "C:\\PICS\\OLD", "C:"},
                         Row{"C:", "C:\\PICS\\OLD", "C:"}, Row{"d:", "D:\\", "D:"},
                         Row{"Q:", "Q:\\", "Q:"}, Row{"q:", "Q:\\", "Q:"}}) {
    std::string drive = row.drive;
    EXPECT_EQ(sluzby::CurrentDir(drive), row.path) << "drive \"" << row.drive << "\"";
    EXPECT_EQ(drive, row.written_back) << "drive \"" << row.drive << "\"";
  }
}

TEST_F(DrivesTest, CurrentDirAtRootIsDriveAndBackslash) {
  std::string drive;
  EXPECT_EQ(sluzby::CurrentDir(drive), "C:\\");
  drive = "c:";
  EXPECT_EQ(sluzby::CurrentDir(drive), "C:\\");
  EXPECT_EQ(drive, "C:");
}

TEST_F(DrivesTest, DriveListGivesFloppiesThenDrivesPresent) {
  struct Row {
    std::string other_drives, list;
  };
  for (const Row& row : {Row{"ABD", "A:B:C:D:"}, Row{"BD", "B:C:D:"}, Row{"AD", "A:C:D:"},
                         Row{"", "C:"}, Row{"EZ", "C:E:Z:"}}) {
    BootWith(row.other_drives);
    EXPECT_EQ(sluzby::DriveList(0.0f, 0.0f), row.list) << "drives C" << row.other_drives;
    EXPECT_EQ(sluzby::DriveList(-7.5f, 1e9f), row.list) << "drives C" << row.other_drives;
  }
}

// The drive of its own that a deep working directory gets is a drive like
// the others: listed, ready, current, at its root.
TEST_F(DrivesTest, OwnDriveOfADeepWorkingDirectoryIsAllDrivesCallsSee) {
  const std::string deep = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG/SUB";
  WriteHostFile(deep + "/PIC.SCR", "x");
  BootWith("E", deep);  // C:, E: and D:, the first free letter
  EXPECT_EQ(sluzby::DriveList(0.0f, 0.0f), "C:D:E:");
  std::string drive;
  EXPECT_EQ(sluzby::CurrentDir(drive), "D:\\");
  drive = "C:";
  EXPECT_EQ(sluzby::CurrentDir(drive), "C:\\");
  EXPECT_EQ(sluzby::DriveReady("D:"), -1);
  EXPECT_EQ(sluzby::FileExists("D:\\PIC.SCR"), -1);
  EXPECT_EQ(sluzby::FileExists("PIC.SCR"), -1);
}

TEST_F(DrivesTest, FileExistsCountsFilesNotDirectories) {
  WriteHostFile("PICS/PIC1.SCR", "x");
  WriteHostFile("PICS/.hidden", "x");
  WriteHostFile("ONLYHID/.secret", "x");
  std::filesystem::create_directories(root_ / "PICS/OLD");
  struct Row {
    std::string name;
    int16_t exists;
  };
  for (const Row& row :
       {Row{"C:\\PICS\\PIC1.SCR", -1}, Row{"c:\\pics\\pic1.scr", -1}, Row{"PICS\\PIC1.SCR", -1},
        Row{"C:\\PICS\\*.SCR", -1}, Row{"C:\\PICS\\OLD", 0}, Row{"C:\\PICS", 0},
        Row{"C:\\PICS\\*.TXT", 0}, Row{"C:\\MISSING\\PIC1.SCR", 0}, Row{"Q:\\PIC1.SCR", 0},
        Row{"C:\\ONLYHID\\*.*", -1}, Row{"", 0}}) {
    EXPECT_EQ(sluzby::FileExists(row.name), row.exists) << "name \"" << row.name << "\"";
  }
}

TEST_F(DrivesTest, FileExistsRefusesNamesBeyond64Characters) {
  const std::string dirs = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF";
  WriteHostFile(dirs + "/PIC.SCR", "x");       // C:\ + 54 + 7 = 64 characters
  WriteHostFile(dirs + "/PICTURE1.SCR", "x");  // 69 characters
  const std::string dos_dirs = "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\";
  ASSERT_EQ((dos_dirs + "PIC.SCR").size(), 64u);
  EXPECT_EQ(sluzby::FileExists(dos_dirs + "PIC.SCR"), -1);
  EXPECT_EQ(sluzby::FileExists(dos_dirs + "PICTURE1.SCR"), 0);
}

TEST_F(DrivesTest, DriveReadyChecksOnlyFloppies) {
  struct Row {
    std::string other_drives, drive;
    int16_t ready;
  };
  for (const Row& row :
       {Row{"", "C:", -1}, Row{"", "c:", -1}, Row{"", "Z:", -1}, Row{"", "Q", -1},
        Row{"A", "A:", -1}, Row{"A", "a:", -1}, Row{"", "A:", 0}, Row{"", "B:", 0},
        Row{"AB", "B:", -1},
        // The only floppy stands for B: BIOS unit 0, and no unit for A:.
        Row{"B", "B:", -1}, Row{"B", "A:", 0}, Row{"A", "@:", 0}, Row{"A", "1:", 0}}) {
    BootWith(row.other_drives);
    EXPECT_EQ(sluzby::DriveReady(row.drive), row.ready)
        << "drive \"" << row.drive << "\" with C" << row.other_drives;
  }
}

TEST_F(DrivesTest, DriveReadyRefusesEmptyDesignator) {
  try {
    sluzby::DriveReady("");
    FAIL() << "no error";
  } catch (const platform::RuntimeError& e) {
    EXPECT_STREQ(e.what(), platform::msg::kIllegalFunctionCall);
  }
}

}  // namespace
