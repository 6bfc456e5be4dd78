/*
 * Reads characters back from the four planes of the graphics screen by exact glyph match, and
 * packs them into one byte string for the page. The exported call checks the machine and its mode,
 * has the cells read row by row through an index from glyph bytes to codes, and leaves the outcome
 * with PageResult or PageFailure. The index outlives the call and is rebuilt when the font's bytes
 * differ.
 */
#include "screen_text.h"

#include <emscripten.h>

#include <array>
#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "fonts/builtin_fonts.h"
#include "page_result.h"
#include "platform/kamenicky.h"
#include "platform/machine.h"

namespace frontend {
namespace {

using Pattern = std::array<uint8_t, kTextCellRows>;

// Glyph bytes -> the lowest code that draws them, for one font at a time.
class GlyphIndex {
 public:
  explicit GlyphIndex(const std::string& font) : font_(font) {
    const std::string_view builtin = fonts::Kamenic8x16();
    // Runs downwards so that the lowest code is stored last and wins: if codes 32 and 255 have the
    // same glyph, 32 stays.
    for (int c = 255; c >= 0; --c) {
      const size_t start = static_cast<size_t>(c) * kTextCellRows;
      // A glyph cut short by the font's end counts as lacking: a font of 100 bytes supplies codes
      // 0 to 5, the built-in one the rest.
      const std::string_view glyph = start + kTextCellRows <= font.size()
                                         ? std::string_view(font).substr(start, kTextCellRows)
                                         : builtin.substr(start, kTextCellRows);
      Pattern pattern{};
      for (int r = 0; r < kTextCellRows; ++r) pattern[r] = static_cast<uint8_t>(glyph[r]);
      code_of_[pattern] = static_cast<uint8_t>(c);
    }
  }
  const std::string& font() const { return font_; }
  const uint8_t* Find(const Pattern& pattern) const {
    const auto it = code_of_.find(pattern);
    return it == code_of_.end() ? nullptr : &it->second;
  }

 private:
  std::string font_;
  std::map<Pattern, uint8_t> code_of_;
};

// The index of the font last asked for: a run keeps one font.
const GlyphIndex& IndexFor(const std::string& font) {
  // A call with another font destroys the old index, so a returned reference must not be kept
  // across calls.
  static std::unique_ptr<GlyphIndex> index;
  if (!index || index->font() != font) index = std::make_unique<GlyphIndex>(font);
  return *index;
}

ScreenCell ReadCell(const platform::Vga& vga, const GlyphIndex& glyphs, int row, int column) {
  std::array<int, 16> count{};
  int colours[2] = {-1, -1};
  Pattern pattern{};  // the pixels of colours[0]
  for (int r = 0; r < kTextCellRows; ++r) {
    // A byte holds 8 pixels of one plane, so the column is a byte offset: row 1, r 3 starts at 19
    // * kBytesPerRow.
    const size_t at = static_cast<size_t>((row * kTextCellRows + r) * ega::kBytesPerRow + column);
    for (int x = 0; x < 8; ++x) {
      const int bit = 0x80 >> x;
      int attribute = 0;
      // Plane p gives bit p: a pixel set in planes 0 and 2 alone has attribute 5.
      for (int p = 0; p < 4; ++p) attribute |= (vga.plane(p)[at] & bit) ? 1 << p : 0;
      ++count[attribute];
      // The top left pixel decides colours[0], be it ink or paper, so the pattern may be a glyph
      // or its inverse; both are looked up below.
      if (colours[0] < 0) colours[0] = attribute;
      if (attribute != colours[0] && colours[1] < 0) colours[1] = attribute;
      if (attribute != colours[0] && attribute != colours[1]) return ScreenCell{'?', 0, 0, false};
      if (attribute == colours[0]) pattern[r] = static_cast<uint8_t>(pattern[r] | bit);
    }
  }
  const auto c0 = static_cast<uint8_t>(colours[0]);
  // Returns before the lookup, so a solid block also reads as a blank.
  if (colours[1] < 0) return ScreenCell{' ', c0, c0, true};
  const auto c1 = static_cast<uint8_t>(colours[1]);
  Pattern inverse{};
  for (int r = 0; r < kTextCellRows; ++r) inverse[r] = static_cast<uint8_t>(~pattern[r]);
  const uint8_t* first = glyphs.Find(pattern);   // drawn in colours[0]
  const uint8_t* second = glyphs.Find(inverse);  // drawn in colours[1]
  if (first && second) {
    // With 20 pixels of c0 and 108 of c1, the first reading wins; at 64 each, the codes decide.
    const bool first_wins = count[c0] != count[c1] ? count[c0] < count[c1] : *first <= *second;
    return first_wins ? ScreenCell{*first, c0, c1, true} : ScreenCell{*second, c1, c0, true};
  }
  if (first) return ScreenCell{*first, c0, c1, true};
  if (second) return ScreenCell{*second, c1, c0, true};
  return ScreenCell{'?', 0, 0, false};
}

}  // namespace

std::vector<ScreenCell> ReadScreenCells(const platform::Vga& vga, const std::string& font) {
  const GlyphIndex& glyphs = IndexFor(font);
  std::vector<ScreenCell> cells;
  cells.reserve(static_cast<size_t>(kTextRows) * kTextColumns);
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      cells.push_back(ReadCell(vga, glyphs, row, column));
    }
  }
  return cells;
}

}  // namespace frontend

extern "C" {

// The running program's screen as text: per cell its foreground and
// background (255 for an unreadable cell), then the rows' characters in
// UTF-8, a row a line, U+FFFD for an unreadable cell. Empty in text mode.
EMSCRIPTEN_KEEPALIVE int scrview_screen_text(const char* font, size_t font_size) {
  try {
    if (!platform::HasMachine()) throw std::runtime_error("nothing runs");
    const platform::Vga& vga = platform::VgaOf(platform::TheMachine());
    if (vga.mode() != platform::DisplayMode::kGraphics640x350) return frontend::PageResult("");
    const auto cells = frontend::ReadScreenCells(vga, std::string(font, font_size));
    // Kept apart so that the colours, two bytes a cell, fill a fixed 3360 bytes for 21 rows of 80,
    // and the text of varying length follows.
    std::string colours, text;
    for (size_t i = 0; i < cells.size(); ++i) {
      const frontend::ScreenCell& cell = cells[i];
      colours.push_back(static_cast<char>(cell.readable ? cell.foreground : 255));
      colours.push_back(static_cast<char>(cell.readable ? cell.background : 255));
      platform::AppendUtf8(text,
                           cell.readable ? platform::KamenickyToUnicode(cell.code) : U'\uFFFD');
      if (i % frontend::kTextColumns == frontend::kTextColumns - 1) text.push_back('\n');
    }
    return frontend::PageResult(colours + text);
  } catch (const std::exception& error) {
    return frontend::PageFailure(error);
  }
}

}  // extern "C"
