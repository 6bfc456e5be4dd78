#pragma once
// The host of programs that draw without waiting (benchmarks, the sample
// maker): a clock that stands at noon, no keys, no sound.
#include <cstdint>

#include "platform/host.h"

namespace platform {

class StillHost : public Host {
 public:
  int64_t TimeOfDayMs() override { return 12 * 3600 * 1000; }
  void Service(Machine&, PollKind, bool) override {}
  void Tone(int, int) override {}
};

}  // namespace platform
