// The controls' redraws: a list window of 10 rows across the whole screen
// width drawn by ListSelect with "s" (window, indicators, highlight, keyboard
// flush), a full-screen window frame with its shadow, and one key typed into
// a 40-character input field.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "grovl/grovl.h"
#include "platform/machine.h"
#include "platform/still_host.h"
#include "platform/video/video.h"

namespace {

void BM_ListWindowRedraw(benchmark::State& state) {
  platform::StillHost host;
  platform::Boot(host, platform::MachineConfig{});
  platform::SetGraphicsMode();
  // Entries of 76 bytes: markers in columns 2 and 79, indicators in 80.
  constexpr int16_t kWidth = 76;
  constexpr int16_t kCount = 40;
  std::string entries;
  for (int i = 0; i < kCount * kWidth; ++i) entries += static_cast<char>('A' + i % 26);
  const int16_t top_row = 3, left_column = 3, count = kCount, width = kWidth, row_step = 1,
                column_step = 0;
  std::string colours, marks;
  const std::string options = "s", exit_keys;
  for (auto _ : state) {
    int16_t visible_rows = 10;
    int16_t position = 25;
    benchmark::DoNotOptimize(grovl::ListSelect(top_row, left_column, count, visible_rows, width,
                                               row_step, column_step, entries, position, colours,
                                               options, exit_keys, marks));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 10 * (kWidth + 3));  // cells drawn
  platform::ShutdownMachine();
}
BENCHMARK(BM_ListWindowRedraw);

void BM_FullScreenFrame(benchmark::State& state) {
  platform::StillHost host;
  platform::Boot(host, platform::MachineConfig{});
  platform::SetGraphicsMode();
  const int16_t foreground = 14, background = 1;
  std::string characters;
  for (auto _ : state) {
    int16_t top = 1, left = 1, bottom = 20, right = 78;
    std::string options = "s";
    grovl::DrawFrame(top, left, bottom, right, foreground, background, options, characters);
    benchmark::ClobberMemory();
  }
  platform::ShutdownMachine();
}
BENCHMARK(BM_FullScreenFrame);

// Types a key whenever the field polls an empty keyboard, and measures in
// real time from the poll that hands a key over to the next poll: the field
// has then acted on the key, drawn itself settled and put its cursor back on.
class KeyTimingHost : public platform::Host {
 public:
  using Clock = std::chrono::steady_clock;

  int64_t TimeOfDayMs() override { return now_ms_ % 86400000; }
  void Service(platform::Machine& machine, platform::PollKind kind, bool) override {
    ++now_ms_;
    if (kind != platform::PollKind::kKeyboard || machine.KeyWaiting()) return;
    const auto now = Clock::now();
    if (measuring_) {
      total_ += now - key_given_;
      ++keys_timed_;
      measuring_ = false;
    }
    if (keys_left_ > 0) {
      --keys_left_;
      machine.PushKey(keys_left_ == 0 ? '\r' : 'x', 0);
      key_given_ = Clock::now();
      measuring_ = keys_left_ > 0;  // the last key, Enter, ends the field
    }
  }
  void Tone(int, int) override {}

  void Type(int keys) {
    keys_left_ = keys;
    total_ = {};
    keys_timed_ = 0;
  }
  double Seconds() const { return std::chrono::duration<double>(total_).count(); }
  int keys_timed() const { return keys_timed_; }

 private:
  int64_t now_ms_ = 12 * 3600 * 1000;
  int keys_left_ = 0;
  bool measuring_ = false;
  Clock::time_point key_given_{};
  Clock::duration total_{};
  int keys_timed_ = 0;
};

// From a typed character to the field drawn again: a field of 40 characters,
// all visible, in insert mode, the cursor wrapping round ("c").
void BM_KeyIntoFortyCharacterField(benchmark::State& state) {
  KeyTimingHost host;
  platform::Boot(host, platform::MachineConfig{});
  platform::SetGraphicsMode();
  constexpr int kKeys = 200;
  const std::string initial(40, ' ');
  std::string allowed, mask;
  int64_t keys = 0;
  for (auto _ : state) {
    host.Type(kKeys + 1);
    int16_t row = 5, column = 20, width = 40;
    const int16_t start = 1;
    std::string colours;
    benchmark::DoNotOptimize(
        grovl::EditField(row, column, width, initial, start, colours, "c", "", allowed, mask));
    state.SetIterationTime(host.Seconds());
    keys += host.keys_timed();
  }
  // The manual time of all keys, per key.
  state.counters["per_key"] = benchmark::Counter(
      static_cast<double>(keys), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  platform::ShutdownMachine();
}
BENCHMARK(BM_KeyIntoFortyCharacterField)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
