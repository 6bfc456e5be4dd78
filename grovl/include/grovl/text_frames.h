#pragma once
// Frames, boxes and scrolled windows on the grid of the adapter's own text
// output (rows 1-25, columns 1-80), in the text mode and in the graphics
// mode alike. Coordinates, counts and colours are reals; each is rounded to
// the nearest integer, ties to even, where it is handed to the adapter,
// while the row loops count from the unrounded values (so 2.5 and 3.5 give
// rows 2 and 4, and two steps of a loop can land on the same row).
// Colours are those of the text output: in the text mode foreground 0-15
// (+16 blinking) on background 0-7, in the graphics mode 0-15 on 0-15;
// others end the program with "Illegal function call". Every print starts at
// a cell of the grid, or the program ends the same way (a corner, a side or
// a shadow outside rows 1-25 or columns 1-80); a line that reaches past
// column 80 goes on at the start of the next row, as all printing does, and
// past the last row scrolls the screen up.
#include <string>

namespace grovl {

// A border of box-drawing characters around rows top-bottom and columns
// left-right; the inside keeps what the screen showed. In the caller's
// variables: bottom <= top becomes top + 1, right <= left becomes left + 1,
// `options` is lower-cased, and with "u" `characters` is padded with blanks
// to six characters.
//
// Options (any order, case-insensitive, other letters ignored):
//   u  the border is the first six characters of `characters`: top-left,
//      horizontal, top-right, vertical, bottom-right, bottom-left
//   j  single-line border (without "u"); otherwise double-line
//   s  a black shadow (0 on 0) one row below and two columns right
//
// The border is printed in foreground on background, so a frame looks the
// same whatever colours were current before; the text colours are
// foreground and background afterwards. The text position ends after the
// last string printed.
void DrawTextFrame(float& top, float& left, float& bottom, float& right, const float& foreground,
                   const float& background, std::string& options, std::string& characters);

// Fills rows top-bottom, columns left-right with one character and/or draws
// the shadow of that rectangle (one row below and two columns right) with
// it, in foreground on background, which stay the text colours afterwards.
// `options` is lower-cased in place: "s" the shadow (drawn first), "u" the
// fill; neither draws nothing. `fill` becomes its first character in place,
// a blank when it is empty. right must not be below left - 1.
void FillTextBox(const float& top, const float& left, const float& bottom, const float& right,
                 const float& foreground, const float& background, std::string& options,
                 std::string& fill);

// Scrolls rows top-bottom, columns left-right through the BIOS (INT 10h):
// `lines` >= 0 up by that many lines, a negative count down by its absolute
// value, 0 clears the window. The new lines are blanks in background
// `colour`. In the caller's variables: a coordinate below 1 or above 256
// becomes 1; a negative count becomes its absolute value, and a count
// above 255 becomes 0 (clears); a colour below 0 or above 15 becomes 0.
void ScrollTextWindow(float& top, float& left, float& bottom, float& right, float& lines,
                      float& colour);

}  // namespace grovl
