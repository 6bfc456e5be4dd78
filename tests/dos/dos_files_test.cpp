#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "dos_test_util.h"
#include "platform/dos/dos.h"
#include "tests/support/machine_fixture.h"

namespace {

using platform::Close;
using platform::FileLength;
using platform::FreeFile;
using platform::OpenForRead;
using platform::OpenForReadWrite;
using platform::ReadBytes;
using platform::WriteAt;
using scrview_test::ErrorOf;

using DosFilesTest = scrview_test::MachineTest;

TEST_F(DosFilesTest, OpenForReadNeverCreates) {
  EXPECT_EQ(ErrorOf([] { OpenForRead("NEW.SCR", 1); }), "File not found");
  EXPECT_TRUE(std::filesystem::is_empty(root_));
  EXPECT_EQ(FreeFile(), 1);  // the failed open holds no number
}

TEST_F(DosFilesTest, ReadsSequentiallyAndFewerAtTheEnd) {
  WriteHostFile("digits.txt", "0123456789");
  OpenForRead("DIGITS.TXT", 3);
  EXPECT_EQ(FileLength(3), 10);
  EXPECT_EQ(ReadBytes(3, 4), "0123");
  EXPECT_EQ(ReadBytes(3, 4), "4567");
  EXPECT_EQ(ReadBytes(3, 4), "89");
  EXPECT_EQ(ReadBytes(3, 4), "");
  EXPECT_EQ(ReadBytes(3, 0), "");
  EXPECT_EQ(ErrorOf([] { ReadBytes(3, -1); }), "Illegal function call");
  EXPECT_EQ(ErrorOf([] { WriteAt(3, 0, "x"); }), "Permission denied");  // opened for reading
  Close(3);
}

TEST_F(DosFilesTest, ReadWriteCreatesKeepsAndGrows) {
  OpenForReadWrite("NEW.SCR", 1);
  EXPECT_EQ(FileLength(1), 0);
  WriteAt(1, 4, "AB");  // past the end: the gap reads as zeros
  EXPECT_EQ(FileLength(1), 6);
  Close(1);
  EXPECT_EQ(ReadHostFile("NEW.SCR"), std::string("\0\0\0\0AB", 6));

  OpenForReadWrite("new.scr", 1);  // the existing file, its contents kept
  EXPECT_EQ(FileLength(1), 6);
  WriteAt(1, 0, "xy");
  EXPECT_EQ(ReadBytes(1, 10), std::string("\0\0AB", 4));  // reading goes on after the write
  Close(1);
  EXPECT_EQ(ReadHostFile("NEW.SCR"), std::string("xy\0\0AB", 6));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_), {}), 1);
}

TEST_F(DosFilesTest, CreateRefusesNamesDosRefuses) {
  for (const char* name : {"A*.SCR", "A?.SCR", "A|B.SCR", "A<B", "A\"B"}) {
    EXPECT_EQ(ErrorOf([&] { OpenForReadWrite(name, 1); }), "Bad file name") << name;
  }
  EXPECT_EQ(ErrorOf([] { OpenForReadWrite("NODIR\\NEW.SCR", 1); }), "Path not found");
  std::filesystem::create_directory(root_ / "pics");
  EXPECT_EQ(ErrorOf([] { OpenForReadWrite("PICS", 1); }), "Permission denied");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_), {}), 1);
}

TEST_F(DosFilesTest, FileNumbers) {
  WriteHostFile("a.txt", "a");
  EXPECT_EQ(FreeFile(), 1);
  OpenForRead("A.TXT", 1);
  OpenForRead("A.TXT", 2);
  OpenForRead("A.TXT", 3);
  EXPECT_EQ(FreeFile(), 4);
  Close(2);
  EXPECT_EQ(FreeFile(), 2);  // the lowest unused
  EXPECT_EQ(ErrorOf([] { OpenForRead("A.TXT", 1); }), "File already open");
  EXPECT_EQ(ErrorOf([] { ReadBytes(2, 1); }), "Bad file number");
  EXPECT_EQ(ErrorOf([] { Close(2); }), "Bad file number");
  EXPECT_EQ(ErrorOf([] { OpenForRead("A.TXT", 0); }), "Bad file number");
  EXPECT_EQ(ErrorOf([] { OpenForRead("A.TXT", 256); }), "Bad file number");
  platform::CloseAll();
  EXPECT_EQ(ErrorOf([] { FileLength(1); }), "Bad file number");
  EXPECT_EQ(FreeFile(), 1);
}

TEST_F(DosFilesTest, FilesAreClosedWithTheMachine) {
  WriteHostFile("a.txt", "a");
  OpenForRead("A.TXT", 1);
  Reboot(machine_->config());
  EXPECT_EQ(FreeFile(), 1);
}

TEST_F(DosFilesTest, HostRefusalIsPermissionDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file: dos_test_unprivileged runs this";
  WriteHostFile("secret.txt", "s");
  std::filesystem::permissions(root_ / "secret.txt", std::filesystem::perms::none);
  EXPECT_EQ(ErrorOf([] { OpenForRead("SECRET.TXT", 1); }), "Permission denied");
}

TEST_F(DosFilesTest, CommandTailComesFromTheMachine) {
  platform::MachineConfig config = machine_->config();
  config.command_tail = "pic1.scr /ns";
  Reboot(config);
  EXPECT_EQ(platform::CommandTail(), "pic1.scr /ns");
}

}  // namespace
