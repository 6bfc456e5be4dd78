#pragma once
// The text on the graphics screen, read back by glyph: each 8 x 16 cell of
// two colours whose pixels of one colour are exactly a glyph of the font
// reads as that character in that colour on the other. The page reads the
// file chooser out of it for people who cannot see the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "ega/screen.h"
#include "platform/video/vga.h"

namespace frontend {

struct ScreenCell {
  uint8_t code = ' ';  // Kamenicky
  uint8_t foreground = 0;
  uint8_t background = 0;
  bool readable = true;  // false: three colours or more, or no glyph fits
};

inline constexpr int kTextColumns = 80;
inline constexpr int kTextCellRows = 16;
inline constexpr int kTextRows = ega::kScreenHeight / kTextCellRows;  // whole cells: 21

// Rows 1-21 of 80 cells, row after row. `font`: 256 glyphs of 16 bytes; a
// glyph that it lacks comes from the built-in font, as the viewer draws it.
// A cell of one colour is a blank; where a glyph and its inverse both fit,
// the one with fewer foreground pixels is read, then the lower code.
std::vector<ScreenCell> ReadScreenCells(const platform::Vga& vga, const std::string& font);

}  // namespace frontend
