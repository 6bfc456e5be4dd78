#include "ega/palette_check.h"

#include <cstdint>

#include "ega/colours.h"

namespace ega {

std::optional<std::string> PaletteFault(std::string_view header) {
  for (size_t i = 0; i < header.size(); ++i) {
    const auto colour = static_cast<uint8_t>(header[i]);
    if (colour > kMaxColour) {
      return "palette byte " + std::to_string(i) + " is " + std::to_string(colour) + " (at most " +
             std::to_string(kMaxColour) + ")";
    }
  }
  return std::nullopt;
}

}  // namespace ega
