#pragma once
// How often the browser host presents the screen image and gives the page
// its turn, and how long an idle program sleeps there.
#include <cstdint>
#include <optional>

namespace frontend {

// When the browser host presents and yields, worked out from the elapsed
// time only (the number of polls says nothing about it).
struct BrowserPacing {
  static constexpr double kPresentIntervalMs = 16;  // about the refresh rate of a monitor
  // A wait that only input ends is cut short by the page at a key; this is
  // the longest it sleeps all the same.
  static constexpr int kLongestSleepMs = 1000;

  double last_present_ms = -1e9;
  double last_yield_ms = 0;

  bool PresentDue(double now_ms, bool screen_changed) const {
    return screen_changed && now_ms - last_present_ms >= kPresentIntervalMs;
  }
  // Busy work has held the browser long enough.
  bool YieldDue(double now_ms) const { return now_ms - last_yield_ms >= kPresentIntervalMs; }
  // How long an idle program may sleep: until the tick at which it sees
  // something new without input (the machine's WakeTick; none while only
  // input can), or the next present when a screen image waits to be shown.
  // At least 1 ms.
  int IdleSleepMs(double now_ms, int64_t time_of_day_ms, bool image_waiting,
                  std::optional<uint32_t> wake_tick) const;
};

}  // namespace frontend
