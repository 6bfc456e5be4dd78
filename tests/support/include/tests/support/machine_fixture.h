#pragma once
// Boots a fresh headless machine for each test, with drive C: mapped to a
// temporary directory that the test may fill, and the current directory there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/machine.h"
#include "tests/support/test_host.h"

namespace scrview_test {

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Boots again with other drives or another command tail.
  platform::Machine& Reboot(platform::MachineConfig config);

  // A file in the temporary drive C: (path relative to its root).
  void WriteHostFile(const std::string& relative, const std::string& bytes);
  std::string ReadHostFile(const std::string& relative) const;

  TestHost host_;
  std::filesystem::path root_;  // host directory of drive C:
  platform::Machine* machine_ = nullptr;
};

// Bytes of a file on the host, "" when missing.
std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace scrview_test
