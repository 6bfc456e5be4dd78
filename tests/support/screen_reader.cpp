#include "tests/support/screen_reader.h"

#include <array>
#include <cstdio>
#include <sstream>

#include "ega/colours.h"
#include "ega/screen.h"
#include "fonts/builtin_fonts.h"
#include "platform/machine.h"
#include "platform/video/vga.h"

namespace scrview_test {
namespace {

constexpr int kColumns = 80;

int MachinePixel(int x, int y) {
  if (x < 0 || x >= ega::kScreenWidth || y < 0 || y >= ega::kScreenHeight) return -1;
  return platform::VgaOf(platform::TheMachine()).Pixel(x, y);
}

std::string BuildGlyphs(const std::string& font, int cell_rows) {
  const std::string_view fallback = cell_rows == 14 ? fonts::Adapter8x14() : fonts::Kamenic8x16();
  std::string glyphs;
  for (size_t c = 0; c < 256; ++c) {
    const size_t start = c * static_cast<size_t>(cell_rows);
    const bool whole = start + cell_rows <= font.size();
    glyphs +=
        whole ? font.substr(start, cell_rows) : std::string(fallback.substr(start, cell_rows));
  }
  return glyphs;
}

}  // namespace

std::string Printable(const std::string& bytes) {
  std::string out;
  for (const char ch : bytes) {
    const auto b = static_cast<uint8_t>(ch);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out += ch;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out;
}

ScreenReader::ScreenReader() : ScreenReader(std::string(fonts::Kamenic8x16()), 16) {}

ScreenReader::ScreenReader(const std::string& font, int cell_rows)
    : cell_rows_(cell_rows), pixel_(MachinePixel), glyphs_(BuildGlyphs(font, cell_rows)) {
  for (int c = 255; c >= 0; --c) {
    code_of_pattern_[glyphs_.substr(static_cast<size_t>(c * cell_rows_), cell_rows_)] =
        static_cast<uint8_t>(c);
  }
}

ScreenReader& ScreenReader::OfScreenshot(const platform::ScreenImage& image,
                                         const std::array<uint8_t, 16>& palette) {
  std::map<uint32_t, int> attribute_of_rgb;
  for (int a = 15; a >= 0; --a) attribute_of_rgb[ega::EgaColourToRgb(palette[a])] = a;
  pixel_ = [image, attribute_of_rgb](int x, int y) {
    if (x < 0 || x >= image.width || y < 0 || y >= image.height) return -1;
    const auto it = attribute_of_rgb.find(image.pixels[static_cast<size_t>(y * image.width + x)]);
    return it == attribute_of_rgb.end() ? -1 : it->second;
  };
  return *this;
}

uint8_t ScreenReader::GlyphRow(uint8_t code, int r) const {
  return static_cast<uint8_t>(glyphs_[static_cast<size_t>(code) * cell_rows_ + r]);
}

Cell ScreenReader::AtPixel(int pixel_row, int byte_column) const {
  std::array<int, 16> seen{};
  int colours[2] = {-1, -1};
  std::string pattern(static_cast<size_t>(cell_rows_), '\0');  // bits of colours[0]
  for (int r = 0; r < cell_rows_; ++r) {
    for (int x = 0; x < 8; ++x) {
      const int p = pixel_(byte_column * 8 + x, pixel_row + r);
      if (p < 0) return Cell{'?', 0, 0, false};
      ++seen[p];
      if (colours[0] < 0) colours[0] = p;
      if (p != colours[0] && colours[1] < 0) colours[1] = p;
      if (p != colours[0] && p != colours[1]) return Cell{'?', 0, 0, false};
      if (p == colours[0]) pattern[r] = static_cast<char>(pattern[r] | (0x80 >> x));
    }
  }
  if (colours[1] < 0) return Cell{' ', colours[0], colours[0], true};
  std::string inverse = pattern;
  for (char& b : inverse) b = static_cast<char>(~b);
  const auto as_first = code_of_pattern_.find(pattern);   // foreground colours[0]
  const auto as_second = code_of_pattern_.find(inverse);  // foreground colours[1]
  const Cell first{as_first == code_of_pattern_.end() ? uint8_t{0} : as_first->second, colours[0],
                   colours[1], as_first != code_of_pattern_.end()};
  const Cell second{as_second == code_of_pattern_.end() ? uint8_t{0} : as_second->second,
                    colours[1], colours[0], as_second != code_of_pattern_.end()};
  if (first.readable && second.readable) {
    const int first_pixels = seen[colours[0]], second_pixels = seen[colours[1]];
    if (first_pixels != second_pixels) return first_pixels < second_pixels ? first : second;
    return first.character <= second.character ? first : second;
  }
  if (first.readable) return first;
  if (second.readable) return second;
  return Cell{'?', 0, 0, false};
}

std::string ScreenReader::TextAtPixel(int pixel_row, int byte_column, int count) const {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += static_cast<char>(AtPixel(pixel_row, byte_column + i).character);
  return text;
}

std::string ScreenReader::Describe(int pixel_row, int byte_column, int count) const {
  std::ostringstream out;
  out << "\"" << Printable(TextAtPixel(pixel_row, byte_column, count)) << "\", colours (fg/bg):";
  for (int i = 0; i < count; ++i) {
    const Cell cell = AtPixel(pixel_row, byte_column + i);
    if (cell.readable) {
      out << " " << cell.foreground << "/" << cell.background;
    } else {
      out << " ?";
    }
  }
  return out.str();
}

testing::AssertionResult ScreenReader::ShowsTextAtPixel(int pixel_row, int byte_column,
                                                        const std::string& text, int foreground,
                                                        int background) const {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<uint8_t>(text[i]);
    const int x0 = (byte_column + static_cast<int>(i)) * 8;
    for (int r = 0; r < cell_rows_; ++r) {
      for (int x = 0; x < 8; ++x) {
        const int want = (GlyphRow(code, r) & (0x80 >> x)) ? foreground : background;
        if (pixel_(x0 + x, pixel_row + r) != want) {
          return testing::AssertionFailure()
                 << "expected \"" << Printable(text) << "\" in " << foreground << " on "
                 << background << " at pixel row " << pixel_row << " byte column " << byte_column
                 << "; the screen shows "
                 << Describe(pixel_row, byte_column, static_cast<int>(text.size()))
                 << " (first difference in character " << i + 1 << ", pixel " << x << ", line " << r
                 << ")";
        }
      }
    }
  }
  return testing::AssertionSuccess();
}

Cell ScreenReader::At(int row, int column) const {
  return AtPixel(cell_rows_ * (row - 1), column - 1);
}

std::string ScreenReader::RowText(int row, int column, int count) const {
  return TextAtPixel(cell_rows_ * (row - 1), column - 1, count);
}

testing::AssertionResult ScreenReader::ShowsText(int row, int column, const std::string& text,
                                                 int foreground, int background) const {
  return ShowsTextAtPixel(cell_rows_ * (row - 1), column - 1, text, foreground, background);
}

ScreenReader AdapterTextReader() { return ScreenReader(std::string(fonts::Adapter8x14()), 14); }

namespace {
const ScreenReader& DefaultReader() {
  static const ScreenReader reader;
  return reader;
}
}  // namespace

Cell At(int row, int column) { return DefaultReader().At(row, column); }
std::string RowText(int row, int column, int count) {
  return DefaultReader().RowText(row, column, count);
}
testing::AssertionResult ShowsText(int row, int column, const std::string& text, int foreground,
                                   int background) {
  return DefaultReader().ShowsText(row, column, text, foreground, background);
}

std::string TextModeRow(int row, int column, int count) {
  platform::Machine& m = platform::TheMachine();
  std::string text;
  for (int i = 0; i < count; ++i) {
    const int cell = (row - 1) * kColumns + column - 1 + i;
    text += static_cast<char>(m.RawMemory()[0xB8000 + 2 * cell]);
  }
  return text;
}

uint8_t TextModeAttribute(int row, int column) {
  const int cell = (row - 1) * kColumns + column - 1;
  return platform::TheMachine().RawMemory()[0xB8000 + 2 * cell + 1];
}

}  // namespace scrview_test
