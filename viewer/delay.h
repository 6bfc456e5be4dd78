#pragma once
// Waiting for a while on the time-of-day clock, as the slide show does.

namespace viewer {

// Busy-waits until at least `seconds` have passed on the time-of-day clock,
// across midnight too.
void Delay(const float& seconds);

}  // namespace viewer
