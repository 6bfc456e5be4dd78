// The processor: one ExecInstruction call with its template and table built,
// and the whole recorded 8086 set carried out on the emulated processor.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/machine.h"
#include "platform/still_host.h"
#include "sluzby/exec_instruction.h"
#include "tests/cpu/recorded_cases.h"

namespace {

void BM_ExecInstruction(benchmark::State& state) {
  platform::StillHost host;
  platform::Boot(host, platform::MachineConfig{});
  int16_t op1 = 0x1234, op2 = 0x0F0F, result = 0, flags = 0;
  const std::string mnemonic = "cwd";                          // the last entry: the longest search
  sluzby::ExecInstruction(op1, op2, result, flags, mnemonic);  // builds template and table
  for (auto _ : state) {
    sluzby::ExecInstruction(op1, op2, result, flags, mnemonic);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(flags);
    ++op1;
  }
  platform::ShutdownMachine();
}
BENCHMARK(BM_ExecInstruction);

void BM_RecordedSet(benchmark::State& state) {
  platform::StillHost host;
  platform::Machine& machine = platform::Boot(host, platform::MachineConfig{});
  const auto cases =
      scrview_test::LoadRecordedCases(SCRVIEW_SOURCE_DIR "/tests/data/x86/cases-8086.txt");
  for (auto _ : state) {
    for (const auto& c : cases) {
      benchmark::DoNotOptimize(scrview_test::RunCase(machine, c));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cases.size()));
  state.SetLabel(std::to_string(cases.size()) + " cases");
  platform::ShutdownMachine();
}
BENCHMARK(BM_RecordedSet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
