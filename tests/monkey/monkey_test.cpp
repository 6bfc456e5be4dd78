// The monkey test: a few hundred random key scripts, from a fixed seed,
// through the headless scrview, over a tree full of awkward content. Every
// run must end by itself with status 0, 1 or 2 and a message of scrview's
// own, and the tree must be exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "monkey_tree.h"
#include "tests/e2e/run_scrview.h"
#include "tree_digest.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 400;
constexpr uint32_t kSeed = 20240229;
constexpr auto kRunTimeLimit = std::chrono::seconds(20);
constexpr size_t kFailuresShown = 10;

// Key tokens: those that the chooser and the slide show use most, the other
// keys, and searches that lead the chooser to the tree's awkward entries.
const std::vector<std::string> kCommonKeys = {"Down", "Down", "Down", "Up",  "Enter", "Enter",
                                              "PgDn", "PgUp", "Home", "End", "Right", "Left"};
const std::vector<std::string> kOtherKeys = {
    "'\\x0A'", "Esc",     "Tab", "Space", "Backspace", "Del", "Ins", "F1",  "F3",       "F10",
    "'\\x00'", "'\\xFF'", "'~'", "'.'",   "'*'",       "'D'", "'a'", "'1'", "wait:0.6", "wait:2"};
const std::vector<std::string> kSearches = {"'ba'",     "'pip'", "'sh'", "'em'",  "'hea'", "'lon'",
                                            "'loc'",    "'ou'",  "'in'", "'da'",  "'loo'", "'re'",
                                            "'dee'",    "'d'",   "'bi'", "'f1'",  "'up'",  "'ko'",
                                            "'\u017E'", "'dir'", "'te'", "'pic'", "'a.'",  "'fo'"};

// What one run is given, and how it went.
struct MonkeyRun {
  std::vector<std::string> args;
  fs::path cwd;
  RunResult result;
};

uint32_t Pick(std::mt19937& random, size_t count) {
  return static_cast<uint32_t>(random() % count);
}

std::string RandomScript(std::mt19937& random, const fs::path& snap_dir, int run) {
  std::string script;
  const uint32_t tokens = 1 + Pick(random, 40);
  for (uint32_t i = 0; i < tokens; ++i) {
    if (!script.empty()) script += ' ';
    const uint32_t kind = Pick(random, 100);
    if (kind < 60) {
      script += kCommonKeys[Pick(random, kCommonKeys.size())];
    } else if (kind < 80) {
      script += kOtherKeys[Pick(random, kOtherKeys.size())];
    } else if (kind < 97) {
      script += kSearches[Pick(random, kSearches.size())];
    } else {
      // Now and then into a directory that does not exist: status 1.
      const fs::path dir = Pick(random, 16) == 0 ? snap_dir / "missing" : snap_dir;
      script += "snap:" + (dir / (std::to_string(run) + "_" + std::to_string(i) + ".png")).string();
    }
  }
  // Most scripts leave scrview at the end; the others use their script up.
  if (Pick(random, 4) != 0) script += " Esc Esc Esc Esc";
  return script;
}

std::vector<MonkeyRun> MakeRuns(const MonkeyTree& tree, const fs::path& snap_dir) {
  // MONKEY_SEED in the environment explores another seed.
  const char* seed = std::getenv("MONKEY_SEED");
  std::mt19937 random(seed != nullptr ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10))
                                      : kSeed);
  std::vector<MonkeyRun> runs(kRuns);
  for (int i = 0; i < kRuns; ++i) {
    MonkeyRun& run = runs[static_cast<size_t>(i)];
    run.cwd = tree.working_dirs[Pick(random, tree.working_dirs.size())];
    // Always with the tree's drives: without any, C: would be the host's root.
    run.args = {"--headless"};
    run.args.insert(run.args.end(), tree.drive_options.begin(), tree.drive_options.end());
    run.args.insert(run.args.end(), {"--keys", RandomScript(random, snap_dir, i)});
    if (Pick(random, 5) == 0) {
      run.args.insert(run.args.end(),
                      {"--screenshot", (snap_dir / (std::to_string(i) + ".png")).string()});
    }
    // Some runs pass midnight on the virtual clock.
    if (Pick(random, 8) == 0) {
      run.args.insert(run.args.end(), {"--time", "23:59:5" + std::to_string(Pick(random, 10))});
    }
    // Mostly the chooser at once or the slide show (which Enter leads to the
    // chooser); now and then a picture named on the command line.
    const uint32_t mode = Pick(random, 100);
    if (mode < 50) {
      run.args.push_back(mode % 5 == 0 ? "/NS" : "/ns");
    } else if (mode >= 80) {
      run.args.push_back(tree.file_arguments[Pick(random, tree.file_arguments.size())]);
    }
  }
  return runs;
}

// Every line of standard error is a message of scrview's own: nothing from a
// sanitizer, an abort or the C++ runtime.
bool OnlyOwnMessages(const std::string& err) {
  size_t start = 0;
  while (start < err.size()) {
    size_t end = err.find('\n', start);
    if (end == std::string::npos) return false;  // cut off
    if (err.compare(start, 9, "scrview: ") != 0) return false;
    start = end + 1;
  }
  return true;
}

std::string Describe(const MonkeyRun& run) {
  std::string text = "cd '" + run.cwd.string() + "' && scrview";
  for (const std::string& arg : run.args) text += " '" + arg + "'";
  text += "\n  status " + std::to_string(run.result.status);
  if (run.result.timed_out) text += " (killed: it did not end)";
  text += ", stderr: " + run.result.err.substr(0, 400);
  return text;
}

TEST(MonkeyTest, RandomScriptsEndWellAndLeaveTheTreeAlone) {
  const fs::path top = FreshTempDir("monkey");
  const fs::path snap_dir = top / "snaps";
  fs::create_directories(snap_dir);
  const MonkeyTree tree = MakeMonkeyTree(top / "tree");
  const std::string before = TreeDigest(tree.root);

  std::vector<MonkeyRun> runs = MakeRuns(tree, snap_dir);
  std::atomic<size_t> next{0};
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w) {
    pool.emplace_back([&] {
      for (size_t i = next++; i < runs.size(); i = next++) {
        runs[i].result = RunScrview(runs[i].args, runs[i].cwd, kRunTimeLimit);
      }
    });
  }
  for (std::thread& t : pool) t.join();

  std::vector<const MonkeyRun*> failed;
  int by_status[3] = {0, 0, 0};
  for (const MonkeyRun& run : runs) {
    const int status = run.result.status;
    const bool well = !run.result.timed_out && status >= 0 && status <= 2 &&
                      OnlyOwnMessages(run.result.err) && (status == 0) == run.result.err.empty();
    if (well) {
      ++by_status[status];
    } else {
      failed.push_back(&run);
    }
  }
  for (size_t i = 0; i < failed.size() && i < kFailuresShown; ++i) {
    ADD_FAILURE() << Describe(*failed[i]);
  }
  EXPECT_EQ(failed.size(), 0u) << "runs that did not end well";
  EXPECT_EQ(TreeDigest(tree.root), before) << "a run changed the tree";
  std::cout << "monkey: " << runs.size() << " runs, status 0: " << by_status[0]
            << ", 1: " << by_status[1] << ", 2: " << by_status[2] << '\n';
  fs::remove_all(top);
}

}  // namespace
}  // namespace scrview_test
