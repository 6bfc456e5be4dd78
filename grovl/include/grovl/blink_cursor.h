#pragma once
// The graphic text cursor: a block of pixel lines blinking in the 8 x 16 cell
// at the platform's text position until a key arrives.
#include <cstdint>

namespace grovl {

// Blinks pixel lines `first` to `last` (0-15, first <= last) of the cell at
// the current text position (row R, column C: pixels 8(C-1).. and 16(R-1)..)
// in `colour`, each phase lasting until the clock has moved on by 0.1 s,
// until a key arrives. The key is left in LastKey() (whatever it held is
// discarded) and the cell shows exactly what it showed before. A block that
// would reach under the screen's last pixel row (text row 22 and below) is
// moved up to end on that row, so the cursor stays on the screen.
void BlinkCursor(const int16_t& colour, const int16_t& first, const int16_t& last);

}  // namespace grovl
