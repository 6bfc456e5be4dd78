// What the headless scrview tells its host of the picture on the screen: the
// host file it came from, by the host's own long name, not by the DOS alias
// through which the viewer reached it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "frontend/headless_host.h"
#include "frontend/host_options.h"
#include "platform/machine.h"
#include "tests/e2e/scr_pictures.h"
#include "tests/support/machine_fixture.h"
#include "viewer.h"

namespace {

namespace fs = std::filesystem;

class ScreenFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("scrview-screen-file-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_);
    root_ = fs::canonical(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs scrview headless as its command line `args` asks, on drive C: at
  // the test's directory; what the host was told of the screen.
  std::vector<std::optional<std::string>> RunScrview(std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--drive", "C=" + root_.string()});
    const frontend::HostOptions options = frontend::ParseHostOptions(args);
    command_tail_ = options.command_tail;
    frontend::HeadlessHost host(options.script, options.start_ms);
    platform::MachineConfig config;
    config.drives = options.drives;
    config.command_tail = options.command_tail;
    platform::Boot(host, config);
    viewer::Run();
    platform::ShutdownMachine();
    return host.screen_files();
  }

  fs::path root_;
  std::string command_tail_;
};

TEST_F(ScreenFileTest, APictureOfALongNameIsToldByItsRealHostPath) {
  for (const std::string relative :
       {"\u017elu\u0165ou\u010dk\u00fd k\u016f\u0148.scr",
        "Moje obr\u00e1zky/\u017elu\u0165ou\u010dk\u00fd k\u016f\u0148.scr"}) {
    SCOPED_TRACE(relative);
    const fs::path picture = root_ / relative;
    scrview_test::WriteFileBytes(picture, scrview_test::SolidPicture(4));
    const auto told = RunScrview({"--keys", "Esc", picture.string()});
    EXPECT_NE(command_tail_.find('~'), std::string::npos)
        << "the viewer is given the alias: " << command_tail_;
    EXPECT_EQ(told, std::vector<std::optional<std::string>>{picture.string()});
  }
}

}  // namespace
