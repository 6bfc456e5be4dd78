#include "frontend/browser_pacing.h"

#include <algorithm>
#include <cmath>

#include "platform/machine.h"

namespace frontend {

int BrowserPacing::IdleSleepMs(double now_ms, int64_t time_of_day_ms, bool frame_waiting) const {
  const int64_t next_tick = platform::MsToTicks(time_of_day_ms) + 1;
  // The first millisecond at which the tick count has moved on.
  const int64_t next_tick_ms = (next_tick * 65536 * 1000 + 1193180 - 1) / 1193180;
  double sleep = static_cast<double>(next_tick_ms - time_of_day_ms);
  if (frame_waiting) sleep = std::min(sleep, kFrameMs - (now_ms - last_present_ms));
  return static_cast<int>(std::clamp(std::ceil(sleep), 1.0, double{kLongestSleepMs}));
}

}  // namespace frontend
