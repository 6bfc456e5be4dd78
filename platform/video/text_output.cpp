#include "platform/video/text_output.h"

#include <algorithm>
#include <cstring>

#include "ega/screen.h"
#include "fonts/builtin_fonts.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/video/vga.h"
#include "text_state.h"

namespace platform {
namespace {

constexpr uint32_t kTextBuffer = 0xB8000;
constexpr int kGraphicsCellRows = 14;

bool GraphicsMode() {
  return platform::VgaOf(TheMachine()).mode() == DisplayMode::kGraphics640x350;
}

uint8_t Attribute(const TextState& s) {
  return static_cast<uint8_t>((s.foreground & 15) | (s.background & 7) << 4 |
                              ((s.foreground & 16) ? 0x80 : 0));
}

// One cell (0-based), in the current mode.
void PutCell(int row, int column, uint8_t character, int foreground, int background,
             uint8_t attribute) {
  Machine& m = TheMachine();
  if (!GraphicsMode()) {
    const uint32_t at = kTextBuffer + 2u * static_cast<uint32_t>(row * kTextColumns + column);
    m.Poke(at, character);
    m.Poke(at + 1, attribute);
    return;
  }
  Vga& vga = platform::VgaOf(m);
  const std::string_view font = fonts::Adapter8x14();
  for (int r = 0; r < kGraphicsCellRows; ++r) {
    const auto glyph = static_cast<uint8_t>(font[character * kGraphicsCellRows + r]);
    const int offset = (row * kGraphicsCellRows + r) * ega::kBytesPerRow + column;
    for (int p = 0; p < 4; ++p) {
      const uint8_t fg = (foreground >> p) & 1 ? glyph : 0;
      const uint8_t bg = (background >> p) & 1 ? static_cast<uint8_t>(~glyph) : 0;
      vga.plane(p)[offset] = static_cast<uint8_t>(fg | bg);
    }
  }
  vga.ResetRegisters();  // as every drawing operation of the adapter leaves it
  vga.Touch();
}

// New lines of the window: blanks in the current colours (the graphics mode
// fills with the attribute's background nibble).
uint8_t BlankAttribute(const TextState& s) {
  return GraphicsMode() ? static_cast<uint8_t>(s.background << 4)
                        : static_cast<uint8_t>(Attribute(s) & 0x7F);
}

void NextLine(TextState& s) {
  s.wrap_pending = false;
  s.column = 1;
  const bool in_or_below_window = s.row >= s.window_top;
  if (in_or_below_window && s.row >= s.window_bottom) {
    ScrollTextBlock(ScrollDirection::kUp, 1, s.window_top - 1, 0, s.window_bottom - 1,
                    kTextColumns - 1, BlankAttribute(s));
    s.row = s.window_bottom;
  } else if (s.row < kTextRows) {
    ++s.row;
  }
}

}  // namespace

TextState& CurrentTextState() {
  TextState& s = TheMachine().State<TextState>();
  const Vga& vga = platform::VgaOf(TheMachine());
  if (s.mode_set != vga.mode_sets()) {
    s = TextState{};
    s.mode_set = vga.mode_sets();
    if (vga.mode() == DisplayMode::kGraphics640x350) s.foreground = 15;
  }
  return s;
}

void SetTextPosition(int16_t row, int16_t column) {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) IllegalFunctionCall();
  TextState& s = CurrentTextState();
  s.row = row;
  s.column = column;
  s.wrap_pending = false;
}

int16_t TextRow() { return static_cast<int16_t>(CurrentTextState().row); }
int16_t TextColumn() { return static_cast<int16_t>(CurrentTextState().column); }

void SetCursorShape(int16_t visible, int16_t start_line, int16_t stop_line) {
  TextState& s = CurrentTextState();
  s.cursor_visible = visible != 0;
  s.cursor_shape = static_cast<uint16_t>((start_line & 0xFF) << 8 | (stop_line & 0xFF));
}

void SetTextWindow(int16_t top, int16_t bottom) {
  if (top < 1 || bottom > kTextRows || top > bottom) IllegalFunctionCall();
  TextState& s = CurrentTextState();
  s.window_top = top;
  s.window_bottom = bottom;
  s.row = top;
  s.column = 1;
  s.wrap_pending = false;
}

void ResetTextWindow() { SetTextWindow(1, kTextRows); }
int16_t TextWindowTop() { return static_cast<int16_t>(CurrentTextState().window_top); }
int16_t TextWindowBottom() { return static_cast<int16_t>(CurrentTextState().window_bottom); }

void SetTextColours(int16_t foreground, int16_t background) {
  const bool graphics = GraphicsMode();
  const int16_t max_foreground = graphics ? 15 : 31;
  const int16_t max_background = graphics ? 15 : 7;
  if (foreground < 0 || foreground > max_foreground || background < 0 ||
      background > max_background) {
    IllegalFunctionCall();
  }
  TextState& s = CurrentTextState();
  s.foreground = foreground;
  s.background = background;
}

int16_t TextForeground() { return static_cast<int16_t>(CurrentTextState().foreground); }
int16_t TextBackground() { return static_cast<int16_t>(CurrentTextState().background); }

void Print(const std::string& text, LineEnd end) {
  TextState& s = CurrentTextState();
  for (const char ch : text) {
    if (s.wrap_pending) NextLine(s);
    PutCell(s.row - 1, s.column - 1, static_cast<uint8_t>(ch), s.foreground & 15, s.background,
            Attribute(s));
    if (s.column == kTextColumns) {
      s.wrap_pending = true;
    } else {
      ++s.column;
    }
  }
  if (end == LineEnd::kNewLine) NextLine(s);
}

void ScrollTextBlock(ScrollDirection direction, int lines, int top, int left, int bottom, int right,
                     uint8_t attribute) {
  bottom = std::min(bottom, kTextRows - 1);
  right = std::min(right, kTextColumns - 1);
  if (top < 0 || left < 0 || top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (lines <= 0 || lines > height) lines = height;
  const bool graphics = GraphicsMode();
  const int cell_rows = graphics ? kGraphicsCellRows : 1;
  const int width = right - left + 1;
  Machine& m = TheMachine();
  Vga& vga = platform::VgaOf(m);
  // Copies cell row `from` over cell row `to` (0-based), in the block's columns.
  const auto copy_row = [&](int from, int to) {
    if (!graphics) {
      uint8_t* memory = m.RawMemory() + kTextBuffer;
      std::memmove(memory + 2 * (to * kTextColumns + left),
                   memory + 2 * (from * kTextColumns + left), static_cast<size_t>(2 * width));
      return;
    }
    for (int p = 0; p < 4; ++p) {
      for (int r = 0; r < cell_rows; ++r) {
        uint8_t* plane = vga.plane(p);
        std::memmove(plane + (to * cell_rows + r) * ega::kBytesPerRow + left,
                     plane + (from * cell_rows + r) * ega::kBytesPerRow + left,
                     static_cast<size_t>(width));
      }
    }
  };
  const auto blank_row = [&](int row) {
    if (!graphics) {
      uint8_t* memory = m.RawMemory() + kTextBuffer;
      for (int c = left; c <= right; ++c) {
        memory[2 * (row * kTextColumns + c)] = ' ';
        memory[2 * (row * kTextColumns + c) + 1] = attribute;
      }
      return;
    }
    const int colour = attribute >> 4;
    for (int p = 0; p < 4; ++p) {
      const uint8_t fill = (colour >> p) & 1 ? 0xFF : 0x00;
      for (int r = 0; r < cell_rows; ++r) {
        std::memset(vga.plane(p) + (row * cell_rows + r) * ega::kBytesPerRow + left, fill,
                    static_cast<size_t>(width));
      }
    }
  };
  if (direction == ScrollDirection::kUp) {
    for (int row = top; row + lines <= bottom; ++row) copy_row(row + lines, row);
    for (int row = bottom - lines + 1; row <= bottom; ++row) blank_row(row);
  } else {
    for (int row = bottom; row - lines >= top; --row) copy_row(row - lines, row);
    for (int row = top; row < top + lines; ++row) blank_row(row);
  }
  if (graphics) vga.ResetRegisters();
  vga.Touch();
}

}  // namespace platform
