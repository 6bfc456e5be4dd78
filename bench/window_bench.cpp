// The viewer in a real window (run it under a display, Xvfb is fine):
// the slide show's pace against the real clock, and the processor time that
// waiting for a key costs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "frontend/sdl_host.h"
#include "platform/bios.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "scrfile/scrfile.h"
#include "viewer/delay.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct WindowMachine {
  WindowMachine() {
    dir = fs::temp_directory_path() / "scrview-bench-window";
    fs::create_directories(dir);
    for (int i = 0; i < 3; ++i) {
      std::ofstream out(dir / ("P" + std::to_string(i) + ".SCR"), std::ios::binary);
      for (int b = 0; b < 112016; ++b)
        out.put(static_cast<char>(b < 16 ? b : (b * (i + 3)) & 0xFF));
    }
    frontend::WindowOptions options;
    options.sound = frontend::Sound::kMuted;
    host = std::make_unique<frontend::SdlHost>(options);
    platform::MachineConfig config;
    config.drives.push_back({'C', dir});
    config.host_cwd = dir;
    platform::Boot(*host, config);
    platform::SetGraphicsMode();
  }
  ~WindowMachine() {
    platform::ShutdownMachine();
    host.reset();
    fs::remove_all(dir);
  }
  fs::path dir;
  std::unique_ptr<frontend::SdlHost> host;
};

// The machine in a window, or none (and the benchmark skipped) without a display.
std::unique_ptr<WindowMachine> OpenWindow(benchmark::State& state) {
  try {
    return std::make_unique<WindowMachine>();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

// One picture of the show: loaded, then half a second on the clock.
void BM_SlideShowPictureStay(benchmark::State& state) {
  const auto machine = OpenWindow(state);
  if (!machine) return;
  std::string header;
  double shortest = 1e9, longest = 0;
  int i = 0;
  for (auto _ : state) {
    scrfile::LoadScreen("P" + std::to_string(i++ % 3) + ".SCR", header);
    const auto loaded = Clock::now();
    viewer::Delay(0.5f);
    const double stay = std::chrono::duration<double>(Clock::now() - loaded).count();
    shortest = std::min(shortest, stay);
    longest = std::max(longest, stay);
    state.SetIterationTime(stay);
    platform::PollKey();
  }
  state.counters["shortest_s"] = shortest;
  state.counters["longest_s"] = longest;
}
BENCHMARK(BM_SlideShowPictureStay)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

// Five seconds of a program polling an empty keyboard, as the viewer does
// while a picture is shown.
void BM_WaitingForAKey(benchmark::State& state) {
  const auto machine = OpenWindow(state);
  if (!machine) return;
  std::string header;
  scrfile::LoadScreen("P0.SCR", header);
  for (auto _ : state) {
    const double cpu_before = ProcessCpuSeconds();
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) platform::PollKey();
    state.counters["cpu_percent_of_a_core"] = (ProcessCpuSeconds() - cpu_before) / 5.0 * 100.0;
  }
}
BENCHMARK(BM_WaitingForAKey)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
