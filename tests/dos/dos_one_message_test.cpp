// One fault, one message: a mapped drive whose host directory has gone is
// not ready for every call, and a directory opened as a file is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "dos_test_util.h"
#include "platform/registers.h"
#include "tests/support/machine_fixture.h"

namespace {

namespace fs = std::filesystem;
using scrview_test::DosSearcher;
using scrview_test::ErrorOf;
using scrview_test::ReadThrough;
using scrview_test::WriteThrough;

class DosOneMessageTest : public scrview_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    fs::create_directories(root_ / "gone" / "sub");
    WriteHostFile("gone/x.scr", "x");
    fs::create_directories(root_ / "pics");
    platform::MachineConfig config = machine_->config();
    config.drives.push_back({'D', root_ / "gone"});
    Reboot(config);
    fs::remove_all(root_ / "gone");
  }
};

TEST_F(DosOneMessageTest, AGoneDriveIsNotReadyForEveryCall) {
  DosSearcher dos(*machine_);
  const auto current_dir = [this] {
    const platform::FarPtr buffer = machine_->AllocStatic(64);
    platform::Registers regs;
    regs.ax = 0x4700;
    regs.dx = 4;  // D:
    regs.ds = buffer.segment;
    regs.si = buffer.offset;
    platform::Interrupt(0x21, regs);
  };
  const struct {
    std::string operation;
    std::function<std::string()> run;
  } rows[] = {
      {"open D:\\X.SCR", [] { return ReadThrough("D:\\X.SCR"); }},
      {"open D:X.SCR", [] { return ReadThrough("D:X.SCR"); }},
      {"open D:\\SUB\\X.SCR", [] { return ReadThrough("D:\\SUB\\X.SCR"); }},
      {"save D:\\NEW.SCR", [] { return WriteThrough("D:\\NEW.SCR", "n"); }},
      {"find D:\\*.*", [&] { return ErrorOf([&] { dos.First("D:\\*.*", 0x10); }); }},
      {"find D:\\SUB\\*.*", [&] { return ErrorOf([&] { dos.First("D:\\SUB\\*.*", 0x10); }); }},
      {"current directory of D:", [&] { return ErrorOf(current_dir); }},
  };
  for (const auto& row : rows) EXPECT_EQ(row.run(), "Disk not ready") << row.operation;
  EXPECT_FALSE(fs::exists(root_ / "gone"));
  // The NUL device needs no disk: the drive is still known.
  EXPECT_EQ(dos.First("D:\\NUL", 0), 0);
}

TEST_F(DosOneMessageTest, ADirectoryOpenedAsAFileIsPermissionDenied) {
  for (const char* name : {"PICS", "pics", "PICS\\..", "PICS\\.", "."}) {
    EXPECT_EQ(ReadThrough(name), "Permission denied") << name;
    EXPECT_EQ(WriteThrough(name, "x"), "Permission denied") << name;
  }
  EXPECT_TRUE(fs::is_empty(root_ / "pics"));
}

}  // namespace
