#include "platform/video/video.h"

#include <algorithm>

#include "ega/colours.h"
#include "ega/screen.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/video/vga.h"

namespace platform {
namespace {

Vga& Adapter() { return platform::VgaOf(TheMachine()); }

bool OnScreen(int x, int y) {
  return x >= 0 && x < ega::kScreenWidth && y >= 0 && y < ega::kScreenHeight;
}

void CheckColour(int16_t colour) {
  if (colour < 0 || colour > 15) IllegalFunctionCall();
}

constexpr int kBlockHeaderBytes = 4;  // width and height, 16 bits each

}  // namespace

void SetGraphicsMode() { Adapter().SetMode(DisplayMode::kGraphics640x350); }

void SetTextMode() {
  Adapter().SetMode(DisplayMode::kText80x25);
  Machine& m = TheMachine();
  for (uint32_t cell = 0; cell < 80 * 25; ++cell) {
    m.Poke(0xB8000 + cell * 2, ' ');
    m.Poke(0xB8000 + cell * 2 + 1, 0x07);
  }
}

void ClearScreen() {
  Vga& vga = Adapter();
  if (vga.mode() == DisplayMode::kText80x25) {
    Machine& m = TheMachine();
    for (uint32_t cell = 0; cell < 80 * 25; ++cell) {
      m.Poke(0xB8000 + cell * 2, ' ');
      m.Poke(0xB8000 + cell * 2 + 1, 0x07);
    }
    return;
  }
  for (int p = 0; p < 4; ++p) std::fill_n(vga.plane(p), Vga::kPlaneBytes, 0);
  vga.ResetRegisters();
  vga.Touch();
}

void SetPalette(int16_t attribute, int16_t colour) {
  if (attribute < 0 || attribute > 15 || colour < 0 || colour > ega::kMaxColour) {
    IllegalFunctionCall();
  }
  Adapter().SetPaletteEntry(attribute, static_cast<uint8_t>(colour));
}

void FillRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  CheckColour(colour);
  Vga& vga = Adapter();
  const int left = std::max<int>(0, std::min(x1, x2)),
            right = std::min<int>(ega::kScreenWidth - 1, std::max(x1, x2));
  const int top = std::max<int>(0, std::min(y1, y2)),
            bottom = std::min<int>(ega::kScreenHeight - 1, std::max(y1, y2));
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) vga.SetPixel(x, y, colour);
  }
  vga.ResetRegisters();
}

int16_t ReadPixel(int16_t x, int16_t y) {
  Vga& vga = Adapter();
  vga.ResetRegisters();
  if (!OnScreen(x, y)) return -1;
  return static_cast<int16_t>(vga.Pixel(x, y));
}

std::string SavePixelBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (!OnScreen(left, top) || !OnScreen(right, bottom)) IllegalFunctionCall();
  const int width = right - left + 1, height = bottom - top + 1;
  std::string block(kBlockHeaderBytes + static_cast<size_t>(width * height), '\0');
  block[0] = static_cast<char>(width & 0xFF);
  block[1] = static_cast<char>(width >> 8);
  block[2] = static_cast<char>(height & 0xFF);
  block[3] = static_cast<char>(height >> 8);
  Vga& vga = Adapter();
  vga.ResetRegisters();
  size_t i = kBlockHeaderBytes;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) block[i++] = static_cast<char>(vga.Pixel(x, y));
  }
  return block;
}

void RestorePixelBlock(int16_t x, int16_t y, const std::string& block) {
  if (block.size() < kBlockHeaderBytes) IllegalFunctionCall();
  const auto byte = [&block](size_t i) { return static_cast<uint8_t>(block[i]); };
  const int width = byte(0) | byte(1) << 8, height = byte(2) | byte(3) << 8;
  if (block.size() < kBlockHeaderBytes + static_cast<size_t>(width * height) || !OnScreen(x, y) ||
      !OnScreen(x + width - 1, y + height - 1)) {
    IllegalFunctionCall();
  }
  Vga& vga = Adapter();
  size_t i = kBlockHeaderBytes;
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) vga.SetPixel(x + col, y + row, byte(i++) & 15);
  }
  vga.ResetRegisters();
}

}  // namespace platform
