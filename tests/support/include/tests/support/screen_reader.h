#pragma once
// Reads text back from the graphics screen: each 8-pixel-wide cell is matched
// against the glyphs of a font, giving (character, foreground, background).
//
// Reading rules, so that a reading is always the same:
// - a cell of one colour reads as a space with foreground = background = that
//   colour (a solid block, or any glyph drawn with foreground = background);
// - a cell of two colours reads as the glyph whose set bits are exactly the
//   pixels of one colour, that colour being the foreground. When both colours
//   give a glyph (a glyph and its inverse are both in the font, e.g. the upper
//   and lower half blocks), the reading with fewer foreground pixels wins, and
//   on equal counts the lower code. Among codes with the same glyph the lowest
//   code wins;
// - any other cell (three or more colours, or no glyph fits) is unreadable:
//   `readable` is false and RowText shows it as '?'.
// ShowsText compares pixels with the expected drawing, so it never depends on
// these choices; they only shape what it prints when the screen differs.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ega/colours.h"
#include "platform/video/screen_image.h"

namespace scrview_test {

struct Cell {
  uint8_t character = ' ';
  int foreground = 0;
  int background = 0;
  bool readable = true;
};

class ScreenReader {
 public:
  // The built-in 8 x 16 font (what DrawText uses while CurrentFont() is empty
  // or the built-in one). Pass grovl::CurrentFont() when a test loaded another.
  ScreenReader();
  // Glyph c is bytes cell_rows*c.. of `font` when the whole glyph is there,
  // else the built-in font's (as DrawText does with a short font).
  explicit ScreenReader(const std::string& font, int cell_rows = 16);

  // Reads a screenshot instead of the machine's screen: each pixel is the
  // first attribute whose colour in `palette` (EGA colours 0-63, the mode
  // set's palette by default) shows it.
  ScreenReader& OfScreenshot(const platform::ScreenImage& image,
                             const std::array<uint8_t, 16>& palette = ega::kDefaultPalette);

  // Text cells counted from 1, as the controls place them: row r at pixel row
  // cell_rows*(r - 1), column c at byte column c - 1.
  Cell At(int row, int column) const;
  std::string RowText(int row, int column, int count) const;
  testing::AssertionResult ShowsText(int row, int column, const std::string& text, int foreground,
                                     int background) const;

  // The same at any pixel row and byte column 0-79.
  Cell AtPixel(int pixel_row, int byte_column) const;
  std::string TextAtPixel(int pixel_row, int byte_column, int count) const;
  testing::AssertionResult ShowsTextAtPixel(int pixel_row, int byte_column, const std::string& text,
                                            int foreground, int background) const;

  int cell_rows() const { return cell_rows_; }

 private:
  uint8_t GlyphRow(uint8_t code, int r) const;
  std::string Describe(int pixel_row, int byte_column, int count) const;

  int cell_rows_ = 16;
  std::function<int(int x, int y)> pixel_;          // attribute, -1 off the screen
  std::string glyphs_;                              // 256 glyphs of cell_rows_ bytes
  std::map<std::string, uint8_t> code_of_pattern_;  // glyph bytes -> lowest code
};

// The reader for the adapter's own text in the graphics mode (8 x 14 cells).
ScreenReader AdapterTextReader();

// Shortcuts with the built-in 8 x 16 font.
Cell At(int row, int column);
std::string RowText(int row, int column, int count);
testing::AssertionResult ShowsText(int row, int column, const std::string& text, int foreground,
                                   int background);

// The text mode's screen (B800): characters of a row, and one cell's attribute.
std::string TextModeRow(int row, int column, int count);
uint8_t TextModeAttribute(int row, int column);

// Bytes as printable text, others as \xNN, for messages.
std::string Printable(const std::string& bytes);

}  // namespace scrview_test
