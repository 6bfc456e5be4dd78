#include "grovl/draw_text.h"

#include "fonts/builtin_fonts.h"
#include "grovl/grovl.h"
#include "platform/machine.h"
#include "platform/video/vga_ports.h"

namespace grovl {
namespace {

constexpr uint16_t kDisplaySegment = 0xA000;
constexpr uint8_t kColumns = 80;
constexpr uint16_t kNextTextLineBytes = 1200;  // 80 columns wrapped to 16 rows lower = 15 * 80
constexpr int kBytesPerRow = 80;

// The glyphs of one pass: whole glyph pointers when the font has them, else
// the built-in font's, so the pass never reads past the font string.
struct GlyphSource {
  const char* glyph[256];
};

GlyphSource Glyphs(const std::string& font) {
  GlyphSource source{};
  const std::string_view builtin = fonts::Kamenic8x16();
  for (int c = 0; c < 256; ++c) {
    const size_t start = static_cast<size_t>(c) * kGlyphRows;
    source.glyph[c] =
        start + kGlyphRows <= font.size() ? font.data() + start : builtin.data() + start;
  }
  return source;
}

}  // namespace

uint8_t GlyphRow(const std::string& font, uint8_t code, int r) {
  const size_t start = static_cast<size_t>(code) * kGlyphRows;
  if (start + kGlyphRows <= font.size()) return static_cast<uint8_t>(font[start + r]);
  return static_cast<uint8_t>(fonts::Kamenic8x16()[start + r]);
}

std::string BuiltinFont() { return std::string(fonts::Kamenic8x16()); }

void DrawText(const std::string& text, const std::string& font, const int16_t& foreground,
              const int16_t& background, const int16_t& row, const int16_t& column) {
  platform::Machine& machine = platform::TheMachine();
  const auto start_address = static_cast<uint16_t>(kBytesPerRow * row + column);
  const auto start_counter = static_cast<uint8_t>(column);

  machine.OutPort(platform::kGraphicsIndexPort, platform::kBitMaskRegister);
  machine.OutPort(platform::kGraphicsDataPort, 0xFF);
  machine.OutPort(platform::kSequencerIndexPort, platform::kMapMaskRegister);

  const auto colour = static_cast<uint8_t>(foreground | (background & 0x0F) << 4);
  const GlyphSource glyphs = text.empty() ? GlyphSource{} : Glyphs(font);

  for (int plane = 0; plane < 4; ++plane) {
    machine.OutPort(platform::kSequencerDataPort, static_cast<uint8_t>(1 << plane));
    const bool f = (colour >> plane) & 1;
    const bool b = (colour >> (plane + 4)) & 1;
    // Four patterns: 0x00, the glyph row, its inverse, 0xFF.
    const uint8_t invert = (!f && b) ? 0xFF : 0x00;
    const bool solid = f == b;
    const uint8_t solid_byte = f ? 0xFF : 0x00;

    uint16_t address = start_address;
    uint8_t counter = start_counter;
    for (const char ch : text) {
      if (counter == kColumns) {
        counter = 0;
        address = static_cast<uint16_t>(address + kNextTextLineBytes);
      }
      const char* glyph = glyphs.glyph[static_cast<uint8_t>(ch)];
      for (int r = 0; r < kGlyphRows; ++r) {
        const uint8_t pattern =
            solid ? solid_byte : static_cast<uint8_t>(static_cast<uint8_t>(glyph[r]) ^ invert);
        machine.Poke(
            platform::FarPtr{kDisplaySegment, static_cast<uint16_t>(address + kBytesPerRow * r)},
            pattern);
      }
      address = static_cast<uint16_t>(address + 1);
      counter = static_cast<uint8_t>(counter + 1);
    }
  }
  machine.OutPort(platform::kSequencerDataPort, 0xFF);
}

void DrawTextAt(const std::string& text, int row, int column, int16_t foreground,
                int16_t background) {
  DrawText(text, CurrentFont(), foreground, background, static_cast<int16_t>(16 * (row - 1)),
           static_cast<int16_t>(column - 1));
}

}  // namespace grovl
