// The viewer in a real window (run it under a display, Xvfb is fine):
// the slide show's pace against the real clock, and the processor time that
// waiting for a key costs, by polling and by watching the keyboard ring.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "delay.h"
#include "grovl/grovl.h"
#include "platform/bios.h"
#include "platform/machine.h"
#include "platform/video/vga.h"
#include "platform/video/video.h"
#include "screen_image_painter.h"
#include "scrfile/scrfile.h"
#include "sdl_host.h"
#include "sluzby/key_buffer.h"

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

// Watches the window host: when a key reaches the keyboard ring, and when the
// screen that the key changed is shown.
class KeyLatencyHost : public platform::Host {
 public:
  explicit KeyLatencyHost(frontend::SdlHost& window) : window_(window) {}
  int64_t TimeOfDayMs() override { return window_.TimeOfDayMs(); }
  void Tone(int frequency_hz, int duration_ms) override { window_.Tone(frequency_hz, duration_ms); }
  void Service(platform::Machine& machine, platform::PollKind kind, bool idle) override {
    const bool waiting_before = machine.KeyWaiting();
    window_.Service(machine, kind, idle);
    const auto now = Clock::now();
    if (!waiting_before && machine.KeyWaiting()) {
      key_arrived_ = now;
      generation_at_key_ = platform::VgaOf(machine).generation();
      measuring_ = true;
    } else if (measuring_ && window_.presented_generation() > generation_at_key_) {
      latencies_ms_.push_back(
          std::chrono::duration<double, std::milli>(now - key_arrived_).count());
      measuring_ = false;
    }
  }
  std::vector<double> latencies_ms_;

 private:
  frontend::SdlHost& window_;
  Clock::time_point key_arrived_{};
  uint64_t generation_at_key_ = 0;
  bool measuring_ = false;
};

void PushKeyEvent(SDL_Keycode sym, SDL_Scancode scan) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = scan;
  SDL_PushEvent(&event);
  event.type = SDL_KEYUP;
  SDL_PushEvent(&event);
}

// The processor time, in percent of a core, that `wait` costs until Esc is
// pressed in the window five seconds after it started.
double CpuPercentUntilEscAfterFiveSeconds(const std::function<void()>& wait) {
  std::thread typist([] {
    std::this_thread::sleep_for(std::chrono::seconds(5));
    PushKeyEvent(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  });
  const double cpu_before = ProcessCpuSeconds();
  const auto started = Clock::now();
  wait();
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  typist.join();
  return (ProcessCpuSeconds() - cpu_before) / seconds * 100.0;
}

// Five seconds of a program polling an empty keyboard, as the viewer does
// while a picture is shown, until Esc comes.
void BM_WaitingForAKey(benchmark::State& state) {
  const auto machine = OpenWindow(state);
  if (!machine) return;
  std::string header;
  scrfile::LoadScreen("P0.SCR", header);
  for (auto _ : state) {
    state.counters["cpu_percent_of_a_core"] = CpuPercentUntilEscAfterFiveSeconds([] {
      while (platform::PollKey().empty()) {
      }
    });
  }
  state.SetLabel("renderer " + machine->host->renderer_name());
}
BENCHMARK(BM_WaitingForAKey)->Iterations(1)->Unit(benchmark::kSecond);

// ReadKeyBuffer's wait on the keyboard ring's tail.
void BM_WaitingOnTheKeyBufferTail(benchmark::State& state) {
  const auto machine = OpenWindow(state);
  if (!machine) return;
  for (auto _ : state) {
    float scan = 0, code = 0;
    std::string key;
    state.counters["cpu_percent_of_a_core"] =
        CpuPercentUntilEscAfterFiveSeconds([&] { sluzby::ReadKeyBuffer(scan, code, key, "W"); });
    state.counters["key"] = key.empty() ? 0 : static_cast<uint8_t>(key[0]);
  }
}
BENCHMARK(BM_WaitingOnTheKeyBufferTail)->Iterations(1)->Unit(benchmark::kSecond);

// An input field of the form waiting for a key, its cursor blinking.
void BM_FormFieldWaitingForAKey(benchmark::State& state) {
  const auto machine = OpenWindow(state);
  if (!machine) return;
  for (auto _ : state) {
    state.counters["cpu_percent_of_a_core"] = CpuPercentUntilEscAfterFiveSeconds([] {
      int16_t row = 7, column = 37, width = 10;
      const int16_t start = 1;
      std::string colours, allowed = "@N", mask = "  .  .    ";
      benchmark::DoNotOptimize(grovl::EditField(row, column, width, "__.__.____", start, colours,
                                                "pe", "", allowed, mask));
    });
  }
}
BENCHMARK(BM_FormFieldWaitingForAKey)->Iterations(1)->Unit(benchmark::kSecond);

// From a key reaching the machine to the list it moved shown in the window:
// a list selector of 30 entries, Down pressed every 100 ms, then Esc.
void BM_KeyToListOnScreen(benchmark::State& state) {
  frontend::WindowOptions options;
  options.sound = frontend::Sound::kMuted;
  std::unique_ptr<frontend::SdlHost> window;
  try {
    window = std::make_unique<frontend::SdlHost>(options);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  KeyLatencyHost host(*window);
  platform::Boot(host, platform::MachineConfig{});
  platform::SetGraphicsMode();
  std::string entries;
  for (int i = 0; i < 30; ++i) entries += "entry " + std::to_string(10 + i) + "    ";
  for (auto _ : state) {
    std::thread typist([] {
      for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PushKeyEvent(SDLK_DOWN, SDL_SCANCODE_DOWN);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      PushKeyEvent(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    });
    const int16_t top = 3, left = 10, count = 30, width = 12, row_step = 1, column_step = 0;
    int16_t rows = 10, position = 1;
    std::string colours, marks;
    grovl::ListSelect(top, left, count, rows, width, row_step, column_step, entries, position,
                      colours, "e", "", marks);
    typist.join();
  }
  double longest = 0, sum = 0;
  for (double ms : host.latencies_ms_) {
    longest = std::max(longest, ms);
    sum += ms;
  }
  state.counters["keys"] = static_cast<double>(host.latencies_ms_.size());
  const auto keys = static_cast<double>(host.latencies_ms_.size());
  state.counters["mean_ms"] = keys == 0 ? 0 : sum / keys;
  state.counters["longest_ms"] = longest;
  platform::ShutdownMachine();
}
BENCHMARK(BM_KeyToListOnScreen)->Iterations(1)->Unit(benchmark::kSecond);

// Painting the window's pixels on the processor, 4:3 in a 1280 x 1024
// window: the whole screen image, and one phase of a blinking cursor.
void PaintWindow(benchmark::State& state, bool cursor_only) {
  platform::ScreenImage off;
  off.width = 640;
  off.height = 350;
  for (int i = 0; i < 640 * 350; ++i) off.pixels.push_back(static_cast<uint32_t>(i) * 2654435761u);
  platform::ScreenImage on = off;
  for (int y = 126; y < 128; ++y) {
    for (int x = 200; x < 208; ++x) on.pixels[static_cast<size_t>(y * 640 + x)] = 0xFFFF55;
  }
  std::vector<uint32_t> pixels(1280 * 1024);
  const frontend::WindowPixels window{pixels.data(), 1280, 1024, 1280};
  const frontend::PixelRect shown{0, 32, 1280, 960};
  frontend::ScreenImagePainter painter;
  painter.Paint(off, shown, window, frontend::Repaint::kAll);
  const auto repaint = cursor_only ? frontend::Repaint::kChanges : frontend::Repaint::kAll;
  bool phase = false;
  for (auto _ : state) {
    phase = !phase;
    benchmark::DoNotOptimize(painter.Paint(phase ? on : off, shown, window, repaint));
  }
}
void BM_PaintWholeWindow(benchmark::State& state) { PaintWindow(state, false); }
BENCHMARK(BM_PaintWholeWindow)->Unit(benchmark::kMicrosecond);
void BM_PaintCursorPhase(benchmark::State& state) { PaintWindow(state, true); }
BENCHMARK(BM_PaintCursorPhase)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
