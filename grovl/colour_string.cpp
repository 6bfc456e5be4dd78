#include "colour_string.h"

namespace grovl {

int16_t SlotColour(const std::string& colours, int slot, int16_t default_colour, int16_t highest) {
  if (slot < 1 || static_cast<size_t>(slot) > colours.size()) return default_colour;
  const int value = static_cast<uint8_t>(colours[static_cast<size_t>(slot - 1)]) - 48;
  if (value < 0 || value > highest) return default_colour;
  return static_cast<int16_t>(value);
}

}  // namespace grovl
