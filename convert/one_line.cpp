/*
 * Copies text byte by byte, passing control characters to AppendEscape and leaving other UTF-8
 * sequences intact.
 */
#include "convert/one_line.h"

#include <cstdint>
#include <cstdio>

namespace convert {
namespace {

void AppendEscape(std::string& out, unsigned code) {
  switch (code) {
    case '\n':
      out += "\\n";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\r':
      out += "\\r";
      return;
    default: {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", code);
      out += hex;
    }
  }
}

}  // namespace

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, bytes from 0x80 up would otherwise compare as below 0x20.
    const auto byte = static_cast<uint8_t>(text[i]);
    if (byte < 0x20 || byte == 0x7F) {
      AppendEscape(out, byte);
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<uint8_t>(text[i + 1]) >= 0x80 &&
               static_cast<uint8_t>(text[i + 1]) <= 0x9F) {
      // The second byte equals the code: C2 85 is U+0085, written \x85. The increment keeps it
      // from being copied too.
      AppendEscape(out, static_cast<uint8_t>(text[++i]));  // U+0080-U+009F
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace convert
