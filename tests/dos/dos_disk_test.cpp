// INT 13h verify: a mapped floppy drive has a disk, an unmapped unit times out.
#include <gtest/gtest.h>

#include <filesystem>

#include "dos_test_util.h"
#include "tests/support/machine_fixture.h"

namespace {

namespace fs = std::filesystem;

class DosDiskTest : public scrview_test::MachineTest {
 protected:
  // AH and the carry flag after a verify of `unit`, as "AH/carry".
  std::string Verify(uint8_t unit, uint8_t function = 0x04) {
    platform::Registers regs;
    regs.ax = static_cast<uint16_t>(function << 8 | 1);
    regs.cx = 0x0001;
    regs.dx = unit;
    platform::Interrupt(0x13, regs);
    return std::to_string(regs.ah()) + "/" + ((regs.flags & platform::kCarryFlag) ? "c" : "-");
  }
};

TEST_F(DosDiskTest, UnitsStandForTheMappedFloppyDrives) {
  fs::create_directories(root_ / "a");
  fs::create_directories(root_ / "b");
  const struct {
    std::string drives;
    std::string unit0, unit1;
  } rows[] = {
      {"", "128/c", "128/c"},
      {"A", "0/-", "128/c"},
      {"B", "0/-", "128/c"},  // the only floppy drive is unit 0 as B:
      {"AB", "0/-", "0/-"},
  };
  for (const auto& row : rows) {
    platform::MachineConfig config;
    config.drives.push_back({'C', root_});
    for (char letter : row.drives) {
      config.drives.push_back({letter, root_ / std::string(1, static_cast<char>(letter + 32))});
    }
    Reboot(config);
    EXPECT_EQ(Verify(0), row.unit0) << row.drives;
    EXPECT_EQ(Verify(1), row.unit1) << row.drives;
    EXPECT_EQ(Verify(0x80), "128/c") << row.drives;
  }
}

TEST_F(DosDiskTest, MissingHostDirectoryIsNoDiskAndOtherFunctionsAreInvalid) {
  platform::MachineConfig config;
  config.drives.push_back({'A', root_ / "gone"});
  Reboot(config);
  EXPECT_EQ(Verify(0), "128/c");
  EXPECT_EQ(Verify(0, 0x02), "1/c");
}

}  // namespace
