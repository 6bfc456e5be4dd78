#include "grovl/text_frames.h"

#include <cstdint>
#include <limits>

#include "frame_border.h"
#include "platform/errors.h"
#include "platform/registers.h"
#include "platform/rounding.h"
#include "platform/video/text_output.h"
#include "sluzby/ascii_case.h"

namespace grovl {
namespace {

constexpr float kShadowColour = 0.0f;

// The integer handed to the adapter for a real. Beyond 16 bits no text
// position, colour or repeat count is valid.
int16_t Nearest(float value) {
  const int32_t rounded = platform::RoundHalfEven(value);
  if (rounded < std::numeric_limits<int16_t>::min() ||
      rounded > std::numeric_limits<int16_t>::max()) {
    platform::IllegalFunctionCall();
  }
  return static_cast<int16_t>(rounded);
}

// `count` (rounded) copies of `c`; a negative count is refused.
std::string Repeated(float count, char c) {
  const int16_t n = Nearest(count);
  if (n < 0) platform::IllegalFunctionCall();
  return std::string(static_cast<size_t>(n), c);
}

void PrintAt(float row, float column, const std::string& text) {
  platform::SetTextPosition(Nearest(row), Nearest(column));
  platform::Print(text, platform::LineEnd::kStay);
}

void SetColours(float foreground, float background) {
  platform::SetTextColours(Nearest(foreground), Nearest(background));
}

// The shadow strip of the rectangle: two cells right of each row below the
// top, and a row below it shifted two columns right.
void PrintShadow(float top, float left, float bottom, float right, char c) {
  const std::string side(2, c);
  for (float row = top + 1.0f; row <= bottom; row += 1.0f) PrintAt(row, right + 1.0f, side);
  PrintAt(bottom + 1.0f, left + 2.0f, Repeated(right - left + 1.0f, c));
}

// A coordinate of the scrolled window, as the BIOS takes it (0-based).
uint8_t WindowRegister(float value) { return static_cast<uint8_t>(Nearest(value - 1.0f)); }

}  // namespace

void DrawTextFrame(float& top, float& left, float& bottom, float& right, const float& foreground,
                   const float& background, std::string& options, std::string& characters) {
  options = sluzby::AsciiLower(options);
  const Border border = ChooseBorder(options, characters);
  if (bottom <= top) bottom = top + 1.0f;
  if (right <= left) right = left + 1.0f;

  SetColours(foreground, background);
  const std::string line = Repeated(right - left - 1.0f, border[kHorizontal]);
  PrintAt(top, left, border[kTopLeft] + line + border[kTopRight]);
  const std::string side(1, border[kVertical]);
  for (float row = top + 1.0f; row <= bottom - 1.0f; row += 1.0f) {
    PrintAt(row, left, side);
    PrintAt(row, right, side);
  }
  PrintAt(bottom, left, border[kBottomLeft] + line + border[kBottomRight]);

  if (HasOption(options, 's')) {
    SetColours(kShadowColour, kShadowColour);
    PrintShadow(top, left, bottom, right, ' ');
    SetColours(foreground, background);
  }
}

void FillTextBox(const float& top, const float& left, const float& bottom, const float& right,
                 const float& foreground, const float& background, std::string& options,
                 std::string& fill) {
  options = sluzby::AsciiLower(options);
  fill = fill.empty() ? std::string(" ") : fill.substr(0, 1);
  if (HasOption(options, 's')) {
    SetColours(foreground, background);
    PrintShadow(top, left, bottom, right, fill[0]);
  }
  if (HasOption(options, 'u')) {
    SetColours(foreground, background);
    for (float row = top; row <= bottom; row += 1.0f) {
      PrintAt(row, left, Repeated(right - left + 1.0f, fill[0]));
    }
  }
}

void ScrollTextWindow(float& top, float& left, float& bottom, float& right, float& lines,
                      float& colour) {
  for (float* coordinate : {&top, &left, &bottom, &right}) {
    if (*coordinate < 1.0f || *coordinate > 256.0f) *coordinate = 1.0f;
  }
  const bool down = lines < 0.0f;
  if (down) lines = -lines;
  if (lines < 0.0f || lines > 255.0f) lines = 0.0f;
  if (colour < 0.0f || colour > 15.0f) colour = 0.0f;

  constexpr uint8_t kScrollUp = 0x06, kScrollDown = 0x07;
  platform::Registers regs;  // the registers not set here stay 0
  regs.set_ah(down ? kScrollDown : kScrollUp);
  regs.set_al(static_cast<uint8_t>(Nearest(lines)));
  regs.bx = static_cast<uint16_t>(Nearest(colour * 16.0f) << 8);  // BH the blank lines' attribute
  regs.cx = static_cast<uint16_t>(WindowRegister(top) << 8 | WindowRegister(left));
  regs.dx = static_cast<uint16_t>(WindowRegister(bottom) << 8 | WindowRegister(right));
  platform::Interrupt(0x10, regs);
}

}  // namespace grovl
