#pragma once
// The display operations of the BIOS and the language runtime: mode set,
// clear, palette, filled rectangles, pixels and pixel blocks. Each that draws
// or reads the screen leaves the adapter in write mode 0 with bit mask 0xFF
// and all planes enabled, whatever the code before it left there.
#include <cstdint>
#include <string>

namespace platform {

// 640 x 350, 16 colours, 4 planes at A000, 80 bytes a row, default palette.
void SetGraphicsMode();
// The start-up 80 x 25 text mode.
void SetTextMode();
// Every pixel colour 0 (graphics mode); blanks in attribute 7 (text mode).
void ClearScreen();
// Attribute 0-15 shows EGA colour 0-63 at once; anything else is refused.
void SetPalette(int16_t attribute, int16_t colour);
// Corners inclusive, opaque, colour 0-15.
void FillRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
int16_t ReadPixel(int16_t x, int16_t y);
// All four planes of the rectangle into a buffer, and back at (x, y), replacing.
std::string SavePixelBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void RestorePixelBlock(int16_t x, int16_t y, const std::string& block);

}  // namespace platform
