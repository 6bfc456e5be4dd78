// A run never destroys what it was given: an output that would replace one
// of its inputs, or what it wrote from another input, is refused with a
// message, the rest is converted, and the status is 1. In one directory,
// across directories, and through hard and symbolic links. Two runs into one
// directory at once keep apart, and the temporary files of a killed run are
// removed by the next one, never those of a run that goes on.
#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <regex>

#include "convert/file_io.h"
#include "tests/convert/image_files.h"
#include "tests/e2e/run_scrview.h"
#include "tests/support/machine_fixture.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

// An SCR picture of 16 colours of its own.
std::string ScrPicture() {
  std::string file;
  for (char c = 0; c < 16; ++c) file += static_cast<char>(c * 4);
  return file + std::string(4 * 28000, '\x5a');
}

std::string Png() { return PngFile(Quadrants(64, 48, {0xAA0000, 0x00AA00, 0x0000AA, 0xFFFFFF})); }

class BatchSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Put(const std::string& name, const std::string& bytes) {
    fs::create_directories((dir_ / name).parent_path());
    WriteFileBytes(dir_ / name, bytes);
    return dir_ / name;
  }
  RunResult Run(std::vector<std::string> args) { return RunCommand(ScrconvBinary(), args); }
  fs::path dir_;
};

TEST_F(BatchSafetyTest, InputsThatWouldBecomeEachOtherAreBothKept) {
  const fs::path png = Put("x.png", Png()), scr = Put("x.SCR", ScrPicture());
  const auto before = DirectoryStock(dir_);
  for (int run = 0; run < 3; ++run) {  // whichever thread comes first
    const RunResult r = Run({"-o", dir_.string(), png.string(), scr.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "scrconv: " + png.string() + ": its output " + (dir_ / "x.SCR").string() +
                         " would replace the input " + scr.string() + "; not written\n" +
                         "scrconv: " + scr.string() + ": its output " + (dir_ / "x.png").string() +
                         " would replace the input " + png.string() + "; not written\n");
    EXPECT_EQ(DirectoryStock(dir_), before);
  }
}

TEST_F(BatchSafetyTest, CollisionsAcrossDirectoriesAndThroughLinks) {
  const fs::path out = dir_ / "out";
  fs::create_directory(out);
  const fs::path a = Put("a/pic.png", Png()), b = Put("b/pic.gif", Png());
  const fs::path keep = Put("in/keep.scr", ScrPicture()), photo = Put("in/photo.png", Png());
  const fs::path linked = Put("in/linked.png", Png()), own = Put("in/own.png", Png());
  // out/photo.SCR is keep.scr under another name; out/linked.SCR points to it.
  fs::create_hard_link(keep, out / "photo.SCR");
  fs::create_symlink(keep, out / "linked.SCR");
  const std::string keep_bytes = ReadFileBytes(keep);
  const RunResult r = Run({"-o", out.string(), a.string(), b.string(), keep.string(),
                           photo.string(), linked.string(), own.string()});
  EXPECT_EQ(r.status, 1);
  const std::string expected[] = {
      "scrconv: " + b.string() + ": would become " + (out / "pic.SCR").string() + " as " +
          a.string() + " does\n",
      "scrconv: " + photo.string() + ": its output " + (out / "photo.SCR").string() +
          " would replace the input " + keep.string() + "; not written\n",
      "scrconv: " + linked.string() + ": its output " + (out / "linked.SCR").string() +
          " would replace the input " + keep.string() + "; not written\n",
  };
  std::string all;
  for (const std::string& line : expected) all += line;
  EXPECT_EQ(r.err, all);
  EXPECT_EQ(ReadFileBytes(keep), keep_bytes);
  EXPECT_EQ(ReadFileBytes(out / "pic.SCR").size(), 112016u);
  EXPECT_EQ(ReadFileBytes(out / "own.SCR").size(), 112016u);
  EXPECT_TRUE(fs::exists(out / "keep.png"));
}

TEST_F(BatchSafetyTest, AnOutputIsNeverReplacedByAnotherInputsOutput) {
  // Two names that reach one file, as on a file system that ignores case:
  // here through a link made before the run.
  const fs::path out = dir_ / "out";
  fs::create_directory(out);
  fs::create_symlink(out / "one.SCR", out / "two.SCR");
  const fs::path one = Put("one.png", Png());
  const fs::path two = Put("two.png", PngFile(Quadrants(64, 48, {0, 0, 0, 0})));
  const RunResult r = Run({"-o", out.string(), one.string(), two.string()});
  EXPECT_EQ(r.status, 1);
  const std::string refused =
      ": cannot write: written from another input in this run; not "
      "replaced\n";
  EXPECT_TRUE(r.err == "scrconv: " + (out / "one.SCR").string() + refused) << r.err;
  EXPECT_EQ(ReadFileBytes(out / "one.SCR").size(), 112016u);
}

TEST_F(BatchSafetyTest, OneInputAndItsOutputNeverMeet) {
  const fs::path png = Put("x.png", Png());
  const fs::path scr = Put("x.scr", ScrPicture());
  fs::create_symlink(scr, dir_ / "to_scr.png");
  const auto before = DirectoryStock(dir_);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--thumbnail", "64", png.string(), png.string()},
       "scrconv: " + png.string() + ": cannot write: it is one of the inputs; not replaced\n"},
      {{scr.string(), (dir_ / "to_scr.png").string()},
       "scrconv: " + scr.string() + ": cannot write: it is one of the inputs; not replaced\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(DirectoryStock(dir_), before);
  }
}

TEST_F(BatchSafetyTest, TwoBatchesAtOnceIntoOneDirectoryBothConvertEverything) {
  // Each run replaces the other's outputs, and the file system gives the
  // numbers of the files it frees to new ones.
  const fs::path out = dir_ / "out";
  fs::create_directory(out);
  std::vector<std::string> args = {"-o", out.string()};
  for (int i = 0; i < 40; ++i)
    args.push_back(Put("in/p" + std::to_string(i) + ".scr", ScrPicture()).string());
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto first = std::async(std::launch::async, [&] { return Run(args); });
    const RunResult second = Run(args);
    const RunResult one = first.get();
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(second.status, 0) << second.err;
    if (one.status != 0 || second.status != 0) break;
  }
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    ++files;
    const auto png = ReadPalettePng(entry.path());
    EXPECT_TRUE(png && png->width == 640 && png->height == 350) << entry.path();
  }
  EXPECT_EQ(files, 40u) << "no more and no fewer than the outputs";
}

// A process that writes `target` through ReplaceFile, as scrconv does, and
// stops with its temporary file whole, just before the rename; it goes on
// when Finish() is called.
class StoppedWriter {
 public:
  StoppedWriter(const fs::path& target, const std::string& bytes) {
    int ready[2], go[2];
    if (pipe(ready) != 0 || pipe(go) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(go[1]);
      program_invocation_short_name = const_cast<char*>("scrconv");  // its name in the files
      try {
        convert::ReplaceFile(target, bytes,
                             [&](const fs::path&, const std::function<void()>& replace) {
                               char byte = 0;
                               if (write(ready[1], "r", 1) != 1 || read(go[0], &byte, 1) != 1)
                                 _exit(3);
                               replace();
                             });
      } catch (...) {
        _exit(2);
      }
      _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    go_ = go[1];
    char byte = 0;
    if (read(ready[0], &byte, 1) != 1) throw std::runtime_error("the writer did not stop");
    close(ready[0]);
  }
  ~StoppedWriter() {
    if (pid_ > 0) Kill();
    if (go_ >= 0) close(go_);
  }
  void Kill() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // The writer's exit status once it has renamed its file into place.
  int Finish() {
    if (write(go_, "g", 1) != 1) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
};

// The names in `dir` that start with `prefix`.
std::vector<std::string> NamesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return names;
}

TEST_F(BatchSafetyTest, TheNextRunRemovesAKilledRunsTemporaryFilesAndNeverALiveRunsOnes) {
  const fs::path out = dir_ / "out";
  fs::create_directory(out);
  StoppedWriter killed(out / "killed.png", "half a picture");
  const pid_t killed_pid = killed.pid();
  killed.Kill();
  const std::vector<std::string> left = NamesStartingWith(out, ".killed.png.");
  ASSERT_EQ(left.size(), 1u) << "the killed writer left no temporary file";
  // It says what it is and which program left it.
  EXPECT_TRUE(
      std::regex_match(left[0], std::regex("\\.killed\\.png\\.scrconv-" +
                                           std::to_string(killed_pid) + "-[A-Za-z0-9]{6}\\.tmp")))
      << left[0];
  StoppedWriter live(out / "live.png", "the live one's picture");
  ASSERT_EQ(NamesStartingWith(out, ".live.png.").size(), 1u);
  // Names that scrconv did not give, or gave in another shape: not its to remove.
  const std::vector<std::string> others = {".other.png.Ab12Cd", "notes.tmp",
                                           ".x.png.scrview-1-Ab12Cd.tmp", ".x.png.scrconv-1.tmp"};
  for (const std::string& name : others) Put("out/" + name, "kept");

  const RunResult r = Run({"-o", out.string(), Put("in/pic.scr", ScrPicture()).string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(NamesStartingWith(out, ".killed.png.").empty()) << "the killed run's file stayed";
  EXPECT_EQ(NamesStartingWith(out, ".live.png.").size(), 1u) << "the live run's file was removed";
  for (const std::string& name : others) EXPECT_TRUE(fs::exists(out / name)) << name;
  EXPECT_TRUE(fs::exists(out / "pic.png"));
  // The live run goes on and puts its file into place.
  EXPECT_EQ(live.Finish(), 0);
  EXPECT_EQ(ReadFileBytes(out / "live.png"), "the live one's picture");
  EXPECT_TRUE(NamesStartingWith(out, ".live.png.").empty());
}

}  // namespace
}  // namespace scrview_test
