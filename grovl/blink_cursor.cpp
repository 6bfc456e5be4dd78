#include "grovl/blink_cursor.h"

#include <algorithm>
#include <string>

#include "grovl/grovl.h"
#include "platform/bios.h"
#include "platform/video/text_output.h"
#include "platform/video/video.h"

namespace grovl {
namespace {

constexpr float kPhaseSeconds = 0.1f;
constexpr int kLastPixelRow = 349;

// Polls without waiting until a key arrives or the phase is over. Across
// midnight the clock starts again at 0, so that phase lasts until a key.
void PollForOnePhase(std::string& key) {
  const float started = platform::Clock();
  platform::WakeAtClock(started + kPhaseSeconds);
  while (key.empty() && platform::Clock() - started < kPhaseSeconds) key = platform::PollKey();
}

}  // namespace

void BlinkCursor(const int16_t& colour, const int16_t& first, const int16_t& last) {
  const auto x0 = static_cast<int16_t>(8 * (platform::TextColumn() - 1));
  const auto y0 = static_cast<int16_t>(16 * (platform::TextRow() - 1));
  const auto x1 = static_cast<int16_t>(x0 + 7);
  // A cell on text row 22 or below reaches under the screen's last pixel
  // row: the block is moved up to end on it, so it stays on the screen.
  const int below = std::max(0, y0 + std::max(first, last) - kLastPixelRow);
  const auto y_first = static_cast<int16_t>(y0 + first - below);
  const auto y_last = static_cast<int16_t>(y0 + last - below);
  const std::string saved = platform::SavePixelBlock(x0, y_first, x1, y_last);

  std::string& key = LastKey();
  key.clear();
  while (key.empty()) {
    platform::FillRectangle(x0, y_first, x1, y_last, colour);
    PollForOnePhase(key);
    // A key ends the on phase at once; the off phase then puts the cell back
    // and ends without polling.
    platform::RestorePixelBlock(x0, std::min(y_first, y_last), saved);
    PollForOnePhase(key);
  }
}

}  // namespace grovl
