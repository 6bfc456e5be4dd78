#pragma once
#include <cstdint>

namespace frontend {

// When the browser host presents and yields, worked out from the elapsed
// time only (the number of polls says nothing about it).
struct BrowserPacing {
  static constexpr double kFrameMs = 16;  // about the refresh rate of a monitor
  static constexpr int kLongestSleepMs = 100;

  double last_present_ms = -1e9;
  double last_yield_ms = 0;

  bool PresentDue(double now_ms, bool frame_changed) const {
    return frame_changed && now_ms - last_present_ms >= kFrameMs;
  }
  // Busy work has held the browser long enough.
  bool YieldDue(double now_ms) const { return now_ms - last_yield_ms >= kFrameMs; }
  // How long an idle program may sleep: until the clock's next tick, or the
  // next frame when one waits to be shown. At least 1 ms.
  int IdleSleepMs(double now_ms, int64_t time_of_day_ms, bool frame_waiting) const;
};

}  // namespace frontend
