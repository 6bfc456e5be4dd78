// scrview beside ImageMagick's `display` in a real X server (run it under a
// display, Xvfb is fine), both watched from outside in the same way:
//
// - the time from exec until the picture shows in the X server: the bench
//   watches the server for newly mapped windows and reads back one pixel in
//   the middle of the test card's yellow bar until it is yellow;
// - the wake-ups while the picture waits for a key: the voluntary context
//   switches of all the process's threads over 5 s (/proc/PID/task/*/status).
//
// `display` is measured where it is installed; it shows the test card as a
// 640 x 480 PNG, the size that scrview --scale 1 shows. A present of a screen
// image is a round trip to the X server and counts as a wake-up too.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kPictureTimeoutMs = 5000;
constexpr int kWakeUpSeconds = 5;
// After the picture, before counting: the program settles into its wait.
constexpr auto kSettle = std::chrono::milliseconds(1000);
// Between runs, so that the display server is done with the last window.
constexpr auto kPauseBetweenRuns = std::chrono::milliseconds(300);
// The middle of the test card's yellow bar (FF FF 00), as a
// fraction of the shown picture.
constexpr double kYellowX = 580.0 / 640.0;
constexpr double kYellowY = 0.5;

int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

bool IsYellow(unsigned long pixel) {
  const unsigned r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return r >= 0xE0 && g >= 0xE0 && b <= 0x80;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Voluntary context switches of all threads of `pid`: the times it slept.
long VoluntarySwitches(pid_t pid) {
  long total = 0;
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::atol(line.c_str() + 24);
    }
  }
  return total;
}

// A watch on the X server for the windows that newly appear.
class ServerWatch {
 public:
  ServerWatch() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    XSetErrorHandler(&IgnoreXErrors);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~ServerWatch() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  ServerWatch(const ServerWatch&) = delete;
  ServerWatch& operator=(const ServerWatch&) = delete;

  bool ok() const { return display_ != nullptr; }

  // Waits until a window mapped from now on shows the test card (or, for
  // `any_window`, is viewable at all); that window, or 0 on timeout.
  Window WaitForPicture(int timeout_ms, bool any_window = false) {
    std::vector<Window> mapped;
    const int64_t deadline = MonotonicNs() + int64_t{timeout_ms} * 1000000;
    while (MonotonicNs() < deadline) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify) mapped.push_back(event.xmap.window);
      }
      for (const Window window : mapped) {
        if (any_window ? Viewable(window) : ShowsPicture(window)) return window;
      }
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      poll(&fd, 1, mapped.empty() ? 5 : 0);
      if (!mapped.empty()) std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    return 0;
  }

  // Types the letter into the window as the keyboard would.
  void TypeLetter(Window window, char letter) {
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XKeyEvent key{};
    key.display = display_;
    key.window = window;
    key.root = DefaultRootWindow(display_);
    key.same_screen = True;
    key.keycode = XKeysymToKeycode(display_, static_cast<KeySym>(letter));
    for (const int type : {KeyPress, KeyRelease}) {
      key.type = type;
      XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                 reinterpret_cast<XEvent*>(&key));
    }
    XSync(display_, False);
  }

 private:
  bool Viewable(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
  }

  bool ShowsPicture(Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
      return false;
    }
    // The picture is centred at its own shape: 4:3, as wide as fits.
    int w = attributes.width, h = attributes.height;
    if (w * 3 > h * 4) {
      w = h * 4 / 3;
    } else {
      h = w * 3 / 4;
    }
    const int x = (attributes.width - w) / 2 + static_cast<int>(w * kYellowX);
    const int y = (attributes.height - h) / 2 + static_cast<int>(h * kYellowY);
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const bool yellow = IsYellow(XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return yellow;
  }

  Display* display_;
};

pid_t Start(const std::vector<std::string>& command, const std::string& dir) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

bool HasDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY") != nullptr) return true;
  state.SkipWithError("no X display");
  return false;
}

bool HasProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    if (access((dirs.substr(start, end - start) + "/" + name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// The test card as `display` is given it: 640 x 480, made by scrconv into a
// directory of its own that goes with the bench.
class TestCard {
 public:
  TestCard()
      : dir_(fs::temp_directory_path() / ("scrview-bench-idle-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
    const std::string file = (dir_ / "testcard.png").string();
    const std::string command = std::string(SCRVIEW_BINARY_DIR "/tools/scrconv/scrconv --aspect ") +
                                SCRVIEW_SOURCE_DIR "/samples/TESTCARD.SCR " + file;
    if (std::system(command.c_str()) == 0) png_ = file;
  }
  ~TestCard() {
    std::error_code error;
    fs::remove_all(dir_, error);
  }
  TestCard(const TestCard&) = delete;
  TestCard& operator=(const TestCard&) = delete;
  const std::string& png() const { return png_; }

 private:
  fs::path dir_;
  std::string png_;
};

const std::string& TestCardPng() {
  static const TestCard card;
  return card.png();
}

// The scrview of this build, or another one to compare with
// (SCRVIEW_BENCH_SCRVIEW=/path/to/scrview).
const std::string kScrview = std::getenv("SCRVIEW_BENCH_SCRVIEW") != nullptr
                                 ? std::getenv("SCRVIEW_BENCH_SCRVIEW")
                                 : SCRVIEW_BINARY_DIR "/viewer/scrview";
const std::string kSamples = SCRVIEW_SOURCE_DIR "/samples";

void FirstPicture(benchmark::State& state, const std::vector<std::string>& command) {
  if (!HasDisplay(state)) return;
  std::vector<double> times;
  for (auto _ : state) {
    std::this_thread::sleep_for(kPauseBetweenRuns);
    ServerWatch watch;
    if (!watch.ok()) {
      state.SkipWithError("cannot watch the X server");
      return;
    }
    const int64_t start_ns = MonotonicNs();
    const pid_t pid = Start(command, kSamples);
    const bool shown = watch.WaitForPicture(kPictureTimeoutMs) != 0;
    const double ms = static_cast<double>(MonotonicNs() - start_ns) / 1e6;
    Stop(pid);
    if (!shown) {
      state.SkipWithError("the picture never showed");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["shortest_ms"] = times.front();
  state.counters["longest_ms"] = times.back();
}

// `letter`: typed into the window once it shows (0: none).
void WakeUps(benchmark::State& state, const std::vector<std::string>& command,
             bool shows_test_card = true, char letter = 0) {
  if (!HasDisplay(state)) return;
  for (auto _ : state) {
    ServerWatch watch;
    const pid_t pid = Start(command, kSamples);
    const Window window =
        watch.ok() ? watch.WaitForPicture(kPictureTimeoutMs, !shows_test_card) : 0;
    if (window == 0) {
      Stop(pid);
      state.SkipWithError("the picture never showed");
      return;
    }
    if (letter != 0) {
      std::this_thread::sleep_for(kSettle);
      watch.TypeLetter(window, letter);
    }
    std::this_thread::sleep_for(kSettle);
    const long before = VoluntarySwitches(pid);
    std::this_thread::sleep_for(std::chrono::seconds(kWakeUpSeconds));
    const long after = VoluntarySwitches(pid);
    Stop(pid);
    state.counters["wake_ups_per_s"] = static_cast<double>(after - before) / kWakeUpSeconds;
  }
}

void BM_FirstPictureScrview(benchmark::State& state) {
  FirstPicture(state, {kScrview, "--mute", "--scale", "1", "TESTCARD.SCR"});
}
BENCHMARK(BM_FirstPictureScrview)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// As a user starts it: the default size, sound on.
void BM_FirstPictureScrviewDefault(benchmark::State& state) {
  FirstPicture(state, {kScrview, "TESTCARD.SCR"});
}
BENCHMARK(BM_FirstPictureScrviewDefault)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

void BM_FirstPictureDisplay(benchmark::State& state) {
  if (!HasProgram("display") || TestCardPng().empty()) {
    state.SkipWithError("ImageMagick's display is not installed");
    return;
  }
  FirstPicture(state, {"display", TestCardPng()});
}
BENCHMARK(BM_FirstPictureDisplay)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// One picture waiting for a key: nothing is to happen until one comes.
void BM_WakeUpsScrviewPicture(benchmark::State& state) {
  WakeUps(state, {kScrview, "TESTCARD.SCR"});
}
BENCHMARK(BM_WakeUpsScrviewPicture)->Iterations(1)->Unit(benchmark::kMillisecond);

// The chooser: its list waits for a key.
void BM_WakeUpsScrviewChooser(benchmark::State& state) { WakeUps(state, {kScrview, "/ns"}, false); }
BENCHMARK(BM_WakeUpsScrviewChooser)->Iterations(1)->Unit(benchmark::kMillisecond);

// The chooser after a letter typed: the search cursor blinks, 0.1 s on and
// 0.1 s off.
void BM_WakeUpsScrviewChooserBlinking(benchmark::State& state) {
  WakeUps(state, {kScrview, "/ns"}, false, 't');
}
BENCHMARK(BM_WakeUpsScrviewChooserBlinking)->Iterations(1)->Unit(benchmark::kMillisecond);

// The slide show: a picture every half second.
void BM_WakeUpsScrviewSlideShow(benchmark::State& state) {
  WakeUps(state, {kScrview, "--mute"}, false);
}
BENCHMARK(BM_WakeUpsScrviewSlideShow)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WakeUpsDisplay(benchmark::State& state) {
  if (!HasProgram("display") || TestCardPng().empty()) {
    state.SkipWithError("ImageMagick's display is not installed");
    return;
  }
  WakeUps(state, {"display", TestCardPng()});
}
BENCHMARK(BM_WakeUpsDisplay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
