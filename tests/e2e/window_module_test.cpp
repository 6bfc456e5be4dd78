// The window lives in a module that only a window run loads: headless runs
// go without SDL, and a window run without its module says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/e2e/run_scrview.h"
#include "tests/e2e/scr_pictures.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kModule = "scrview-window.so";

class WindowModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ofstream(dir_ / "pic.scr", std::ios::binary) << SolidPicture(1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // scrview copied alone (or with its module) into the test's directory.
  fs::path CopyScrview(bool with_module) {
    fs::create_directories(dir_ / "bin");
    fs::copy_file(ScrviewBinary(), dir_ / "bin" / "scrview");
    if (with_module) fs::copy_file(ScrviewBinary().parent_path() / kModule, dir_ / "bin" / kModule);
    return dir_ / "bin" / "scrview";
  }
  // `program` with `args`, without any display; `more_env` names further
  // variables to unset, or sets them ("NAME=VALUE").
  RunResult RunWithoutDisplay(const fs::path& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& more_env = {}) {
    std::vector<std::string> env_args = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};
    for (const std::string& variable : more_env) {
      if (variable.find('=') == std::string::npos) env_args.push_back("-u");
      env_args.push_back(variable);
    }
    env_args.push_back(program);
    env_args.insert(env_args.end(), args.begin(), args.end());
    return RunCommand("/usr/bin/env", env_args, dir_);
  }
  fs::path dir_;
};

TEST_F(WindowModuleTest, HeadlessRunsLoadOnlyThePngLibrariesAndTheRuntimes) {
  const RunResult run =
      RunCommand("/usr/bin/env",
                 {"LD_DEBUG=files", ScrviewBinary(), "--headless", "--drive", "C=" + dir_.string(),
                  "--screenshot", (dir_ / "shot.png").string(), "pic.scr", "--keys", "Esc"},
                 dir_);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::set<std::string> allowed = {"libpng16",   "libz",  "libdeflate", "libstdc++", "libm",
                                         "libgcc_s",   "libc",  "libasan",    "libubsan",  "libdl",
                                         "libpthread", "librt", "libresolv"};
  const std::vector<std::string> loaded = LoadedLibraries(run.err);
  for (const std::string& library : loaded) {
    EXPECT_TRUE(allowed.count(library)) << "a headless run loads " << library;
  }
  EXPECT_FALSE(loaded.empty()) << "no loads seen in:\n" << run.err;
}

TEST_F(WindowModuleTest, AWindowWithoutItsModuleSaysSoAndEndsWithStatus1) {
  if (fs::exists(fs::path(SCRVIEW_MODULE_DIR) / kModule)) {
    GTEST_SKIP() << "a module is installed in " << SCRVIEW_MODULE_DIR;
  }
  const fs::path alone = CopyScrview(false);
  const RunResult run = RunWithoutDisplay(alone, {"pic.scr"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "scrview: cannot open the window: the window module scrview-window.so is "
            "missing from " +
                (dir_ / "bin").string() + ", " +
                (dir_ / "bin" / SCRVIEW_MODULE_DIR_FROM_BINDIR).lexically_normal().string() +
                " and " + SCRVIEW_MODULE_DIR + " (--headless runs without it)\n");
  // Headless runs need no module.
  EXPECT_EQ(RunWithoutDisplay(alone, {"--headless", "pic.scr", "--keys", "Esc"}).status, 0);
}

TEST_F(WindowModuleTest, TheModuleBesideTheProgramLoadsAndTellsThatThereIsNoDisplay) {
  const RunResult run = RunWithoutDisplay(CopyScrview(true), {"pic.scr"});
  EXPECT_EQ(run.status, 1);
  // The display libraries that SDL tries may say more before it.
  EXPECT_NE(run.err.find("scrview: cannot open the window: no display"), std::string::npos)
      << run.err;
}

// The display libraries that SDL tries keep quiet: a user without a display
// reads scrview's own line and nothing else, however bare the environment.
TEST_F(WindowModuleTest, WithoutADisplayOnlyScrviewsOwnLineIsPrinted) {
  const fs::path program = CopyScrview(true);
  fs::create_directories(dir_ / "runtime");
  fs::permissions(dir_ / "runtime", fs::perms::owner_all);
  const std::vector<std::vector<std::string>> environments = {
      {},
      {"XDG_RUNTIME_DIR"},
      {"XDG_RUNTIME_DIR", "XDG_SESSION_TYPE", "DBUS_SESSION_BUS_ADDRESS"},
      {"XDG_RUNTIME_DIR=" + (dir_ / "missing").string()},
      {"XDG_RUNTIME_DIR=" + (dir_ / "runtime").string()},
      {"XDG_RUNTIME_DIR", "WAYLAND_DISPLAY=wayland-7", "XDG_SESSION_TYPE=wayland"},
  };
  for (const auto& env : environments) {
    std::string environment = "without DISPLAY WAYLAND_DISPLAY, with";
    for (const std::string& variable : env) environment += " " + variable;
    const RunResult run = RunWithoutDisplay(program, {"pic.scr"}, env);
    EXPECT_EQ(run.status, 1) << environment;
    EXPECT_EQ(run.err.rfind("scrview: cannot open the window: no display", 0), 0u)
        << environment << ":\n"
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << environment << ":\n"
                                                                   << run.err;
  }
}

}  // namespace
}  // namespace scrview_test
