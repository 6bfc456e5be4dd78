#pragma once
// Graphic text: strings of Kamenicky codes drawn into the planes of the
// 640 x 350 screen in 8 x 16 cells from a 4096-byte font string.
#include <cstdint>
#include <string>

namespace grovl {

inline constexpr int kGlyphRows = 16;
inline constexpr int kFontBytes = 256 * kGlyphRows;

// Draws `text` opaquely with its first cell's top line at pixel `row` and in
// byte `column`; at column counter 80 the text goes on 16 pixel rows lower at
// column 0. Colour byte = foreground | 16 * background (8 bits), so a
// foreground of 16 or more adds its high bits to the background. Glyph c comes
// from bytes 16c..16c+15 of `font` when all 16 are there, else from the
// built-in font. Writes whole bytes plane by plane and ends with all planes
// enabled; reads no display memory.
void DrawText(const std::string& text, const std::string& font, const int16_t& foreground,
              const int16_t& background, const int16_t& row, const int16_t& column);

// DrawText in CurrentFont() from the 8 x 16 text cell at `row`, `column`
// (1-based: pixel row 16(row-1), byte column-1).
void DrawTextAt(const std::string& text, int row, int column, int16_t foreground,
                int16_t background);

// The font compiled into the program (4096 bytes).
std::string BuiltinFont();

// Glyph row r (0-15) of code c: from `font` when the whole glyph is in it,
// else from the built-in font.
uint8_t GlyphRow(const std::string& font, uint8_t code, int r);

}  // namespace grovl
