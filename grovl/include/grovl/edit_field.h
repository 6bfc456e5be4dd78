#pragma once
// The masked input field: a fixed-length text edited in one row of 8 x 16
// cells, with a window that scrolls under a field wider than it, literal
// characters at fixed places, a set of allowed characters, insert and
// overwrite modes, an initial selection, and keys that end it so that fields
// can be chained into a form. The key that ended editing is left in LastKey().
#include <cstdint>
#include <string>

namespace grovl {

// Edits `initial` (its length L is the field's length) at text row `row`,
// from text column `column`, and returns the edited text, L bytes, however
// editing ended.
//
// The field shows `width` cells: at most L of them show the text from the
// window's offset on, the rest are blanks; the caller's `width` is lowered to
// L. The cursor is put first on the first editable position at or after
// `start` (1-based, taken round the field).
//
// Colours (`colours` is padded with blanks to 4 bytes in the caller's
// variable): byte i is colour code - 48 when in range, else the default:
// 1 foreground and cursor, 0-31, default 14; 2 background, 0-15, default 3;
// 3 foreground while the initial selection lasts, 0-31, 14; 4 its background,
// 0-15, 5. A foreground of 16-31 draws as DrawText draws it (its low four
// bits on the background with bit 0 set); the cursor then blinks in those low
// four bits, the colour the text shows in.
//
// Options (any case): c the cursor stays in the field (moving past an end
// wraps, PgUp and PgDn do nothing, typing into the last position wraps to the
// first); without "c" each of these ends editing. i with "c", typing into the
// last position ends editing anyway. e Esc ends editing (else it is ignored).
// s show only: draw and return, LastKey() unchanged. r at the end the field's
// cells are blanked in the erase colour (the colour of the field's top-left
// pixel before the call). p start in overwrite mode (else insert). y start
// with the initial text selected: shown in colours 3 and 4; an extended key
// keeps it, a typed character or Backspace clears the field to the mask's
// literals first, Delete clears it. l, u typed letters made lower or upper
// case (ASCII letters; u after l).
//
// `exit_keys` end editing at once: keys as the keyboard poll gives them, back
// to back (a letter in upper case; byte 0 and the scan code of an extended
// key). They are matched as the list selector matches them: a typed letter in
// upper case, an extended key exactly, at any place of the string that does
// not follow a byte 0 (so the H of byte 0 + "H", Up, is no exit letter).
//
// `allowed` holds the characters that may be typed (empty: any of code 32 or
// more); in the caller's variable its first "@N" becomes the digits
// "1234567890", then its first "@L" the letters a-z, then its first "@U" A-Z.
// A refused character sounds the tone and changes nothing: in the initial
// selection the field stays selected and as it was.
//
// `mask` is cut to L bytes in the caller's variable. Each of its bytes other
// than a blank is a literal that the field shows at that position; the cursor
// never stops on one, and inserting or deleting moves only the characters of
// the run of editable positions up to the next literal.
//
// Keys: Left and Up, Right and Down move the cursor (past an end as "c"
// says), Home to the first position, End after the last character that is
// not a blank; Ins switches between insert mode (the cursor an underline)
// and overwrite mode (a block); Del deletes at the cursor, Backspace the
// editable character before it (on the first editable position of the field,
// nothing); Enter and line feed end editing. A mask without any editable
// position leaves its literals as they are whatever is typed.
//
// An empty `initial` or a `width` below 1 ends the program ("Illegal function
// call"), as does a cursor place outside rows 1-25 and columns 1-80.
std::string EditField(int16_t& row, int16_t& column, int16_t& width, const std::string& initial,
                      const int16_t& start, std::string& colours, const std::string& options,
                      const std::string& exit_keys, std::string& allowed, std::string& mask);

}  // namespace grovl
