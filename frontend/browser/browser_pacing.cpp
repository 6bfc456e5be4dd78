/*
 * Turns the machine's wake tick and the present interval into one sleep in whole milliseconds for
 * an idle poll.
 */
#include "browser_pacing.h"

#include <algorithm>
#include <cmath>

#include "platform/machine.h"

namespace frontend {

int BrowserPacing::IdleSleepMs(double now_ms, int64_t time_of_day_ms, bool image_waiting,
                               std::optional<uint32_t> wake_tick) const {
  double sleep = kLongestSleepMs;
  if (wake_tick) sleep = static_cast<double>(platform::TickStartMs(*wake_tick) - time_of_day_ms);
  if (image_waiting) sleep = std::min(sleep, kPresentIntervalMs - (now_ms - last_present_ms));
  // Rounded up, so 4.2 ms left sleeps 5; an overdue time still sleeps 1.
  return static_cast<int>(std::clamp(std::ceil(sleep), 1.0, double{kLongestSleepMs}));
}

}  // namespace frontend
