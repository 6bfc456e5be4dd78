#include "tests/support/machine_fixture.h"

#include <fstream>
#include <iterator>
#include <random>

namespace scrview_test {

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void MachineTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::random_device rd;
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';  // parameterised test names
  }
  root_ = std::filesystem::temp_directory_path() / ("scrview-" + name + "-" + std::to_string(rd()));
  std::filesystem::create_directories(root_);
  platform::MachineConfig config;
  config.drives.push_back({'C', root_});
  config.host_cwd = root_;
  machine_ = &platform::Boot(host_, config);
}

void MachineTest::TearDown() {
  platform::ShutdownMachine();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

platform::Machine& MachineTest::Reboot(platform::MachineConfig config) {
  machine_ = &platform::Boot(host_, std::move(config));
  return *machine_;
}

void MachineTest::WriteHostFile(const std::string& relative, const std::string& bytes) {
  WriteFileBytes(root_ / relative, bytes);
}

std::string MachineTest::ReadHostFile(const std::string& relative) const {
  return ReadFileBytes(root_ / relative);
}

}  // namespace scrview_test
