#include "delay.h"

#include "platform/bios.h"

namespace viewer {

void Delay(const float& seconds) {
  constexpr float kSecondsPerDay = 86400.0f;
  const float start = platform::Clock();
  platform::WakeAtClock(start + seconds);  // ignored where that is past midnight
  for (;;) {
    const float now = platform::Clock();
    float elapsed = now - start;
    if (now < start) elapsed += kSecondsPerDay;  // passed midnight
    if (elapsed >= seconds) return;
  }
}

}  // namespace viewer
