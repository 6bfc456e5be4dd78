#pragma once
// Colour strings: one colour per character, the character's code minus 48
// ("0"-"9" give 0-9, ":"-"?" give 10-15). A value outside the range a control
// accepts, or a missing character, selects that slot's default.
#include <cstdint>
#include <string>

namespace grovl {

// The colour of slot `slot` (counted from 1) of `colours`: code - 48 when it
// lies within 0..`highest`, else `default_colour`.
int16_t SlotColour(const std::string& colours, int slot, int16_t default_colour, int16_t highest);

}  // namespace grovl
