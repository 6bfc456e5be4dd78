#pragma once
// The adapter's own text output, as the BIOS and the language runtime give it:
// a text position, a text window, text colours and printing, in both display
// modes. The text mode keeps characters and attributes in the 80 x 25 cells
// of B800; the graphics mode draws 8 x 14 cells into the planes (25 rows of
// 14 pixel lines = 350). Rows and columns count from 1. Drawing in the
// graphics mode leaves the adapter as the display operations do (video.h).
#include <cstdint>
#include <string>

namespace platform {

inline constexpr int16_t kTextRows = 25;
inline constexpr int16_t kTextColumns = 80;

// Row 1-25, column 1-80; anything else is refused ("Illegal function call").
void SetTextPosition(int16_t row, int16_t column);
int16_t TextRow();
int16_t TextColumn();

// The cursor's shape: accepted, kept and read back by INT 10h AH=3, with no
// visible effect.
void SetCursorShape(int16_t visible, int16_t start_line, int16_t stop_line);

// Printing scrolls rows top to bottom (1 <= top <= bottom <= 25); the position
// moves to the window's first row. The default window is rows 1-25.
void SetTextWindow(int16_t top, int16_t bottom);
void ResetTextWindow();
int16_t TextWindowTop();
int16_t TextWindowBottom();

// Text mode: foreground 0-15, +16 blinking, background 0-7.
// Graphics mode: foreground and background 0-15. Other values are refused.
void SetTextColours(int16_t foreground, int16_t background);
int16_t TextForeground();
int16_t TextBackground();

enum class LineEnd { kStay, kNewLine };

// Writes every byte of `text` as its glyph at the text position, moving one
// column right each. A byte written in column 80 wraps the position to the
// next line before the next byte (or line end) is printed; kNewLine then
// moves to column 1 of the next line. Going down past the window's bottom
// row scrolls the window up one line, blank in the current background.
void Print(const std::string& text, LineEnd end);

// Moves the cells of rows top-bottom, columns left-right (0-based, inclusive)
// up (kUp) or down by `lines`; lines 0, or more lines than the block has,
// blanks it. New lines are blanks in `attribute` (the graphics mode fills
// them with the attribute's background, bits 4-7). This is INT 10h AH=6/7.
enum class ScrollDirection { kUp, kDown };
void ScrollTextBlock(ScrollDirection direction, int lines, int top, int left, int bottom, int right,
                     uint8_t attribute);

}  // namespace platform
