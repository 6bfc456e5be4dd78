// DrawText of one full 80-character line with the built-in font, the unit of
// every control's redraw.
#include <benchmark/benchmark.h>

#include <string>

#include "grovl/grovl.h"
#include "platform/machine.h"
#include "platform/still_host.h"
#include "platform/video/video.h"

namespace {

void BM_DrawTextLine(benchmark::State& state) {
  platform::StillHost host;
  platform::Boot(host, platform::MachineConfig{});
  platform::SetGraphicsMode();
  std::string line;
  for (int i = 0; i < 80; ++i) line += static_cast<char>(0x20 + (i * 7) % 224);
  const std::string& font = grovl::CurrentFont();
  const int16_t foreground = 14, background = 1, row = 160, column = 0;
  for (auto _ : state) {
    grovl::DrawText(line, font, foreground, background, row, column);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 80);
  platform::ShutdownMachine();
}
BENCHMARK(BM_DrawTextLine);

}  // namespace

BENCHMARK_MAIN();
