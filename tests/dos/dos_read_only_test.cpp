// A host file without write bits is read-only for DOS, whoever runs the
// program: searches mark it so and opening it for writing is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "dos_test_util.h"
#include "tests/support/machine_fixture.h"

namespace {

using scrview_test::DosSearcher;
using scrview_test::ReadThrough;
using scrview_test::WriteThrough;

using DosReadOnlyTest = scrview_test::MachineTest;

TEST_F(DosReadOnlyTest, NoWriteBitIsReadOnlyAlsoForRoot) {
  const struct {
    std::string name;
    mode_t mode;
    uint8_t attribute;
    std::string write_error;
  } rows[] = {
      {"R444.TXT", 0444, 0x01, "Permission denied"},
      {"R400.TXT", 0400, 0x01, "Permission denied"},
      {"R555.TXT", 0555, 0x01, "Permission denied"},
      {"W644.TXT", 0644, 0x00, ""},
      {"W600.TXT", 0600, 0x00, ""},
  };
  for (const auto& row : rows) {
    WriteHostFile(row.name, "kept");
    ASSERT_EQ(chmod((root_ / row.name).c_str(), row.mode), 0) << row.name;
  }
  DosSearcher dos(*machine_);
  for (const auto& row : rows) {
    ASSERT_EQ(dos.First(row.name, 0x07), 0) << row.name;
    EXPECT_EQ(dos.Current().attribute, row.attribute) << row.name;
    EXPECT_EQ(WriteThrough(row.name, "over"), row.write_error) << row.name;
    EXPECT_EQ(ReadThrough(row.name), row.write_error.empty() ? "over" : "kept") << row.name;
  }
}

}  // namespace
