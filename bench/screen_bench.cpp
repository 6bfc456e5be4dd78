// Loading a picture onto the emulated screen, and turning the planes and the
// palette into the screen image that the window presents, beside a plain copy
// of the same size.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ega/scr_layout.h"
#include "platform/machine.h"
#include "platform/still_host.h"
#include "platform/video/screen_image.h"
#include "platform/video/video.h"
#include "scrfile/scrfile.h"

namespace {

struct BenchMachine {
  BenchMachine() {
    dir = std::filesystem::temp_directory_path() / "scrview-bench-screen";
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / "PIC.SCR", std::ios::binary);
    for (int i = 0; i < 112016; ++i) out.put(static_cast<char>(i < 16 ? i : i * 13));
    out.close();
    platform::MachineConfig config;
    config.drives.push_back({'C', dir});
    config.host_cwd = dir;
    platform::Boot(host, config);
    platform::SetGraphicsMode();
  }
  ~BenchMachine() {
    platform::ShutdownMachine();
    std::filesystem::remove_all(dir);
  }
  platform::StillHost host;
  std::filesystem::path dir;
};

void BM_LoadScreen(benchmark::State& state) {
  BenchMachine machine;
  std::string header;
  for (auto _ : state) {
    scrfile::LoadScreen("PIC.SCR", header);
    benchmark::DoNotOptimize(header);
  }
  state.SetBytesProcessed(state.iterations() * ega::kFileBytes);
}
BENCHMARK(BM_LoadScreen)->Unit(benchmark::kMicrosecond);

void BM_RenderScreenImage(benchmark::State& state) {
  BenchMachine machine;
  std::string header;
  scrfile::LoadScreen("PIC.SCR", header);
  platform::ScreenImage image;
  for (auto _ : state) {
    platform::RenderScreenImage(platform::TheMachine(), image);
    benchmark::DoNotOptimize(image.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderScreenImage)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOfTheSameSize(benchmark::State& state) {
  std::vector<uint32_t> from(640 * 350, 0x123456), to(640 * 350);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyOfTheSameSize)->Unit(benchmark::kMicrosecond);

extern "C" char** environ;

// scrview from process start to exit: boot, load one picture, one key, end.
void BM_HeadlessSinglePictureRun(benchmark::State& state) {
  BenchMachine machine;  // makes the picture
  const std::string program = std::string(SCRVIEW_BINARY_DIR) + "/viewer/scrview";
  const std::string drive = "C=" + machine.dir.string();
  std::vector<std::string> args = {program,  "--headless", "--drive", drive,
                                   "--keys", "Enter",      "PIC.SCR"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(machine.dir);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start scrview");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("scrview did not end with status 0");
      break;
    }
  }
  std::filesystem::current_path(cwd);
}
BENCHMARK(BM_HeadlessSinglePictureRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
