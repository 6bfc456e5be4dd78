// Screenshots never destroy what was there: a screenshot that cannot be
// written leaves the target and its directory as they were and says why; one
// that can replaces the target whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "tests/e2e/run_scrview.h"
#include "tests/support/machine_fixture.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

constexpr int kNobody = 65534;

// Every entry under `dir` with its contents, a link with where it points
// (never followed: one leads to a device that reads without end).
std::map<std::string, std::string> Stock(const fs::path& dir) {
  std::map<std::string, std::string> stock;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = entry.path().lexically_relative(dir).generic_string();
    if (entry.is_symlink()) {
      stock[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      stock[name + "/"] = "";
    } else {
      stock[name] = ReadFileBytes(entry.path());
    }
  }
  return stock;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    pics_ = FreshSharedTempDir(name + "_pics");
    out_ = FreshSharedTempDir(name + "_out");
    WriteFileBytes(pics_ / "pic.scr", std::string(112016, '\x11'));
  }
  void TearDown() override {
    fs::permissions(out_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(pics_);
    fs::remove_all(out_);
  }
  // scrview showing pic.scr, the screenshot taken at the end or by the script;
  // `as_nobody` runs it as an unprivileged user when the test runs as root.
  RunResult Run(const fs::path& target, bool by_script, bool as_nobody) {
    std::vector<std::string> args{"--headless", "--drive", "C=" + pics_.string()};
    if (by_script) {
      args.insert(args.end(), {"--keys", "wait:1 snap:" + target.string() + " Esc"});
    } else {
      args.insert(args.end(), {"--keys", "Esc", "--screenshot", target.string()});
    }
    args.push_back("pic.scr");
    if (!as_nobody || ::geteuid() != 0) return RunScrview(args, pics_);
    args.insert(args.begin(),
                {"--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody),
                 "--clear-groups", ScrviewBinary().string()});
    return RunCommand("/usr/bin/setpriv", args, pics_);
  }
  fs::path pics_, out_;
};

TEST_F(ScreenshotTest, FailureLeavesEverythingAsItWasAndSaysWhy) {
  struct Case {
    std::string what;
    std::function<fs::path(const fs::path& dir)> make;  // the target, after setting up `dir`
    std::string reason;
    bool as_nobody = false;
  };
  const std::vector<Case> cases = {
      {"a missing directory", [](const fs::path& d) { return d / "none" / "s.png"; },
       "No such file or directory"},
      {"a file on the way",
       [](const fs::path& d) {
         WriteFileBytes(d / "file", "kept");
         return d / "file" / "s.png";
       },
       "Not a directory"},
      {"a directory at the target",
       [](const fs::path& d) {
         fs::create_directory(d / "s.png");
         WriteFileBytes(d / "s.png" / "inside", "kept");
         return d / "s.png";
       },
       "Is a directory"},
      {"a link into a missing directory",
       [](const fs::path& d) {
         fs::create_symlink(d / "none" / "x.png", d / "s.png");
         return d / "s.png";
       },
       "No such file or directory"},
      {"a link to a full disk",
       [](const fs::path& d) {
         fs::create_symlink("/dev/full", d / "s.png");
         return d / "s.png";
       },
       "No space left on device"},
      {"an unwritable directory",
       [](const fs::path& d) {
         WriteFileBytes(d / "s.png", "old picture");
         fs::permissions(d, fs::perms::owner_all, fs::perm_options::remove);
         fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
         return d / "s.png";
       },
       "Permission denied", true},
  };
  for (const bool by_script : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what + (by_script ? ", snap:" : ", --screenshot"));
      fs::permissions(out_, fs::perms::owner_all, fs::perm_options::add);
      fs::remove_all(out_);
      fs::create_directory(out_);
      fs::permissions(out_, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
      const fs::path target = c.make(out_);
      const auto before = Stock(out_);
      const RunResult r = Run(target, by_script, c.as_nobody);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "scrview: cannot write " + target.string() + ": " + c.reason + "\n");
      EXPECT_EQ(Stock(out_), before);
    }
  }
}

TEST_F(ScreenshotTest, ReplacesTheTargetWholeAndKeepsALinkAndTheMode) {
  WriteFileBytes(out_ / "old.png", "old picture");
  fs::permissions(out_ / "old.png", fs::perms::owner_read | fs::perms::owner_write);
  WriteFileBytes(out_ / "real.png", "old picture");
  fs::create_symlink("real.png", out_ / "link.png");
  for (const char* name : {"old.png", "link.png", "new.png"}) {
    SCOPED_TRACE(name);
    const RunResult r = Run(out_ / name, false, false);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ReadPalettePng(out_ / name).has_value());
  }
  EXPECT_TRUE(fs::is_symlink(out_ / "link.png"));
  EXPECT_TRUE(ReadPalettePng(out_ / "real.png").has_value());
  EXPECT_EQ(fs::status(out_ / "old.png").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // Nothing but the pictures: no temporary file stays behind.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(out_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"link.png", "new.png", "old.png", "real.png"}));
}

}  // namespace
}  // namespace scrview_test
