// A window that waits for a key sleeps until an input event comes; SIGTERM
// and SIGINT still end it at once, as closing the window does: status 0, and
// the screenshot asked for is written. Runs under an X server of its own.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/run_scrview.h"
#include "tests/e2e/scr_pictures.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr const char* kXvfb = "/usr/bin/Xvfb";

// Starts `argv` with standard output and error into `log`; its process id.
pid_t Spawn(const std::vector<std::string>& argv, const fs::path& cwd, const fs::path& log,
            const std::vector<std::string>& env = {}) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    FILE* out = std::fopen(log.c_str(), "w");
    if (out != nullptr) {
      dup2(fileno(out), STDOUT_FILENO);
      dup2(fileno(out), STDERR_FILENO);
    }
    for (const std::string& variable : env) putenv(const_cast<char*>(variable.c_str()));
    std::vector<char*> args;
    for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  return pid;
}

// The exit status of `pid` (128 + signal when killed by one), or -1 when it
// has not ended within `limit` (it is then killed).
int WaitFor(pid_t pid, milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

long VoluntarySwitches(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
  }
  return -1;
}

size_t Threads(pid_t pid) {
  std::error_code error;
  size_t count = 0;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    static_cast<void>(task);
    ++count;
  }
  return count;
}

// Until the window waits: a second thread (the one that takes the signals)
// and a main thread that has gone to sleep and stayed there a moment.
void WaitUntilTheWindowWaits(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  long last = -1;
  int quiet = 0;
  while (std::chrono::steady_clock::now() < deadline && quiet < 3) {
    std::this_thread::sleep_for(milliseconds(100));
    const long now = VoluntarySwitches(pid);
    quiet = Threads(pid) >= 2 && now == last ? quiet + 1 : 0;
    last = now;
  }
}

// The display that Xvfb tells on `fd` once it listens: its number, then a
// newline in a write of its own; "" when the line is not whole within ten
// seconds.
std::string ReadDisplay(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string line;
  while (line.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1) return "";
    char chunk[16];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) return "";
    line.append(chunk, static_cast<size_t>(got));
  }
  return ":" + line.substr(0, line.find('\n'));
}

class WindowSignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ofstream(dir_ / "pic.scr", std::ios::binary) << SolidPicture(4);
    ASSERT_TRUE(fs::exists(kXvfb)) << "Xvfb is missing: scripts/install-deps.sh brings it";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // -noreset: a server that resets when its last client leaves drops one
    // that connects meanwhile.
    server_ = Spawn({kXvfb, "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-noreset",
                     "-screen", "0", "1024x768x24"},
                    dir_, dir_ / "xvfb.log");
    close(fds[1]);
    display_ = ReadDisplay(fds[0]);
    close(fds[0]);
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
  }
  void TearDown() override {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      WaitFor(server_, std::chrono::seconds(5));
    }
    fs::remove_all(dir_);
  }
  fs::path dir_;
  pid_t server_ = -1;
  std::string display_;
};

// A server that reset when its last client left would drop a client that
// connects during the reset, such as the second viewer here.
TEST_F(WindowSignalTest, TheXServerKeepsWhatItsLastClientLeft) {
  auto xprop = [&](const std::vector<std::string>& words) {
    std::vector<std::string> argv = {"/usr/bin/xprop", "-root"};
    argv.insert(argv.end(), words.begin(), words.end());
    const fs::path log = dir_ / "xprop.log";
    const int status =
        WaitFor(Spawn(argv, dir_, log, {"DISPLAY=" + display_}), std::chrono::seconds(5));
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::to_string(status) + ": " + said;
  };
  ASSERT_EQ(xprop({"-f", "SCRVIEW_KEPT", "8s", "-set", "SCRVIEW_KEPT", "yes"}), "0: ");
  std::this_thread::sleep_for(milliseconds(300));  // the server has seen the client go
  EXPECT_EQ(xprop({"SCRVIEW_KEPT"}), "0: SCRVIEW_KEPT(STRING) = \"yes\"\n");
}

TEST_F(WindowSignalTest, ASignalEndsTheWaitingWindowAsClosingItDoes) {
  for (const int signal_number : {SIGTERM, SIGINT}) {
    const std::string name = signal_number == SIGTERM ? "SIGTERM" : "SIGINT";
    const fs::path shot = dir_ / (name + ".png");
    const pid_t viewer = Spawn({ScrviewBinary().string(), "--mute", "--drive", "C=" + dir_.string(),
                                "--screenshot", shot.string(), "pic.scr"},
                               dir_, dir_ / "scrview.log", {"DISPLAY=" + display_});
    WaitUntilTheWindowWaits(viewer);
    kill(viewer, signal_number);
    EXPECT_EQ(WaitFor(viewer, std::chrono::seconds(5)), 0) << name;
    EXPECT_TRUE(fs::exists(shot)) << name;
    std::ifstream log(dir_ / "scrview.log");
    const std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(said, "") << name;
  }
}

}  // namespace
}  // namespace scrview_test
