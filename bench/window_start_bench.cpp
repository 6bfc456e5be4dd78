// The scrview program in a real window, as a user starts it (run it under a
// display, Xvfb is fine): the time from exec to the first present that shows
// the picture, the peak resident memory of the process, and for the slide
// show the processor time it takes while it runs.
//
// The first present is reported by a small library preloaded into scrview
// (first_present_probe.cpp); the process is ended with SIGTERM, as a closed
// window would end it.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kFirstPresentTimeoutMs = 5000;
constexpr int kSlideShowCpuSeconds = 5;
// Between runs, so that the display server is done with the last window.
constexpr auto kPauseBetweenRuns = std::chrono::milliseconds(300);

int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// Processor time of process `pid` so far, in seconds.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Run {
  double first_present_ms = -1;
  double peak_rss_mb = 0;
  double cpu_percent = 0;
};

// Starts scrview with `args` in `dir`; when `cpu_seconds` > 0, measures its
// processor time for that long after the first present.
Run RunScrview(const std::vector<std::string>& args, const std::string& dir, int cpu_seconds) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const int64_t start_ns = MonotonicNs();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("LD_PRELOAD", SCRVIEW_PROBE, 1);
    setenv("SCRVIEW_PROBE_FD", std::to_string(fds[1]).c_str(), 1);
    std::vector<char*> argv;
    const std::string program = SCRVIEW_BINARY_DIR "/viewer/scrview";
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  Run run;
  pollfd waiting{fds[0], POLLIN, 0};
  char line[64] = {};
  if (poll(&waiting, 1, kFirstPresentTimeoutMs) == 1 && read(fds[0], line, sizeof line - 1) > 0) {
    run.first_present_ms = static_cast<double>(std::atoll(line) - start_ns) / 1e6;
  }
  close(fds[0]);
  if (cpu_seconds > 0 && run.first_present_ms >= 0) {
    const double before = ProcessCpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::seconds(cpu_seconds));
    run.cpu_percent = (ProcessCpuSeconds(pid) - before) / cpu_seconds * 100.0;
  }
  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.peak_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args, int cpu_seconds) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    state.SkipWithError("no display");
    return;
  }
  double first_present_sum = 0, first_present_longest = 0, rss_longest = 0, cpu_sum = 0;
  int runs = 0;
  for (auto _ : state) {
    std::this_thread::sleep_for(kPauseBetweenRuns);
    const Run run = RunScrview(args, SCRVIEW_SOURCE_DIR "/samples", cpu_seconds);
    if (run.first_present_ms < 0) {
      state.SkipWithError("no screen image was presented");
      return;
    }
    state.SetIterationTime(run.first_present_ms / 1000.0);
    first_present_sum += run.first_present_ms;
    first_present_longest = std::max(first_present_longest, run.first_present_ms);
    rss_longest = std::max(rss_longest, run.peak_rss_mb);
    cpu_sum += run.cpu_percent;
    ++runs;
  }
  state.counters["first_present_ms"] = first_present_sum / runs;
  state.counters["first_present_longest_ms"] = first_present_longest;
  state.counters["peak_rss_MB"] = rss_longest;
  if (cpu_seconds > 0) state.counters["cpu_percent_of_a_core"] = cpu_sum / runs;
}

// scrview TESTCARD.SCR: one picture until a key.
void BM_WindowSinglePicture(benchmark::State& state) {
  Measure(state, {"--mute", "TESTCARD.SCR"}, 0);
}
BENCHMARK(BM_WindowSinglePicture)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// scrview in the samples: the slide show, half a second per picture.
void BM_WindowSlideShow(benchmark::State& state) {
  Measure(state, {"--mute"}, kSlideShowCpuSeconds);
}
BENCHMARK(BM_WindowSlideShow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
