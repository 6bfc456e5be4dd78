// DirList of large directories (1,000, 10,000 and 100,000 pictures whose
// host names need 8.3 aliases, and one subdirectory per hundred pictures),
// beside `ls -f | sort` of the same host directory, and the parts DirList's
// time is made of. The benchmark's argument is the number of pictures.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "dos_calls.h"
#include "platform/bios.h"
#include "platform/machine.h"
#include "platform/still_host.h"
#include "sluzby/sluzby.h"

namespace {

// The host trees, each made once for the whole program: C:\BIG holds the
// pictures.
struct BigDirectory {
  explicit BigDirectory(int files) {
    root = std::filesystem::temp_directory_path() /
           ("scrview-bench-sluzby-" + std::to_string(getpid()) + "-" + std::to_string(files));
    big = root / "BIG";
    std::filesystem::create_directories(big);
    char name[64];
    for (int i = 0; i < files; ++i) {
      std::snprintf(name, sizeof name, "holiday picture number %06d.scr", i);
      const int fd = ::open((big / name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd >= 0) ::close(fd);
    }
    for (int i = 0; i < files / 100; ++i) {
      std::snprintf(name, sizeof name, "album of the year %04d", i);
      std::filesystem::create_directory(big / name);
    }
  }
  ~BigDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::filesystem::path root, big;
};

BigDirectory& Tree(int files) {
  static std::map<int, std::unique_ptr<BigDirectory>> trees;
  auto& tree = trees[files];
  if (!tree) tree = std::make_unique<BigDirectory>(files);
  return *tree;
}

platform::StillHost g_host;

void BootOnTree(int files) {
  platform::MachineConfig config;
  config.drives.push_back({'C', Tree(files).root});
  config.host_cwd = Tree(files).root;
  platform::Boot(g_host, config);
}

int Files(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

// The sizes of every benchmark here.
void Sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000)->Arg(100000); }

void BM_DirList(benchmark::State& state) {
  BootOnTree(Files(state));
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
BENCHMARK(BM_DirList)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// A fresh machine for every listing: no state of an earlier run helps.
void BM_DirListFreshBoot(benchmark::State& state) {
  for (auto _ : state) {
    BootOnTree(Files(state));
    std::string path = "C:\\BIG", mask = "*.scr";
    benchmark::DoNotOptimize(sluzby::DirList(path, mask).data());
    platform::ShutdownMachine();
  }
}
BENCHMARK(BM_DirListFreshBoot)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// The DOS calls alone, as DirList's two passes make them: what remains of
// BM_DirList is the module's own work (blanking, cleaning, sorting).
void BM_FindFirstNextOnly(benchmark::State& state) {
  BootOnTree(Files(state));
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
BENCHMARK(BM_FindFirstNextOnly)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// The yardstick: the host lists and sorts the same directory.
void BM_LsSort(benchmark::State& state) {
  const std::string command = "ls -f '" + Tree(Files(state)).big.string() + "' | sort > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("ls | sort failed");
  }
}
BENCHMARK(BM_LsSort)->Apply(Sizes)->UseRealTime()->Unit(
    benchmark::kMillisecond);  // the work is in child processes

}  // namespace
