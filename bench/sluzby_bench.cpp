// DirList of a large directory (10,000 pictures whose host names need 8.3
// aliases, and 100 subdirectories), beside `ls -f | sort` of the same host
// directory, and the parts DirList's time is made of.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/bios.h"
#include "platform/machine.h"
#include "platform/still_host.h"
#include "sluzby/dos_calls.h"
#include "sluzby/sluzby.h"

namespace {

constexpr int kFiles = 10000;
constexpr int kDirectories = 100;

// The host tree, made once for the whole program: C:\BIG holds the pictures.
struct BigDirectory {
  BigDirectory() {
    root = std::filesystem::temp_directory_path() /
           ("scrview-bench-sluzby-" + std::to_string(getpid()));
    big = root / "BIG";
    std::filesystem::create_directories(big);
    char name[64];
    for (int i = 0; i < kFiles; ++i) {
      std::snprintf(name, sizeof name, "holiday picture number %05d.scr", i);
      std::ofstream(big / name).put('x');
    }
    for (int i = 0; i < kDirectories; ++i) {
      std::snprintf(name, sizeof name, "album of the year %03d", i);
      std::filesystem::create_directory(big / name);
    }
  }
  ~BigDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::filesystem::path root, big;
};

BigDirectory& Tree() {
  static BigDirectory tree;
  return tree;
}

platform::StillHost g_host;

void BootOnTree() {
  platform::MachineConfig config;
  config.drives.push_back({'C', Tree().root});
  config.host_cwd = Tree().root;
  platform::Boot(g_host, config);
}

void BM_DirList(benchmark::State& state) {
  BootOnTree();
  size_t entries = 0;
  for (auto _ : state) {
    std::string path = "C:\\BIG", mask = "*.scr";
    const std::string list = sluzby::DirList(path, mask);
    entries = list.size() / sluzby::kDirListEntryBytes;
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["entries"] = static_cast<double>(entries);
  platform::ShutdownMachine();
}
BENCHMARK(BM_DirList)->Unit(benchmark::kMillisecond);

// A fresh machine for every listing: no state of an earlier run helps.
void BM_DirListFreshBoot(benchmark::State& state) {
  for (auto _ : state) {
    BootOnTree();
    std::string path = "C:\\BIG", mask = "*.scr";
    benchmark::DoNotOptimize(sluzby::DirList(path, mask).data());
    platform::ShutdownMachine();
  }
}
BENCHMARK(BM_DirListFreshBoot)->Unit(benchmark::kMillisecond);

// The DOS calls alone, as DirList's two passes make them: what remains of
// BM_DirList is the module's own work (blanking, cleaning, sorting).
void BM_FindFirstNextOnly(benchmark::State& state) {
  BootOnTree();
  auto pass = [](const std::string& text, uint16_t attributes) {
    sluzby::WriteSpec(text);
    int found = 0;
    for (uint16_t result = sluzby::FindFirst(attributes); result == 0;
         result = sluzby::FindNext()) {
      ++found;
    }
    return found;
  };
  for (auto _ : state) {
    sluzby::SetTransferArea(sluzby::Blocks().search_record);
    benchmark::DoNotOptimize(pass("C:\\BIG\\*.*", 0x10) + pass("C:\\BIG\\*.scr", 0x07));
  }
  platform::ShutdownMachine();
}
BENCHMARK(BM_FindFirstNextOnly)->Unit(benchmark::kMillisecond);

// The yardstick: the host lists and sorts the same directory.
void BM_LsSort(benchmark::State& state) {
  const std::string command = "ls -f '" + Tree().big.string() + "' | sort > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("ls | sort failed");
  }
}
BENCHMARK(BM_LsSort)->UseRealTime()->Unit(
    benchmark::kMillisecond);  // the work is in child processes

}  // namespace
