#pragma once
// Window frames on the graphics screen in text cells (rows and columns from
// 1): a border of box-drawing characters around an inside of blanks, an
// optional drop shadow and an optional growing opening animation, all drawn
// with DrawText in CurrentFont().
#include <cstdint>
#include <string>

namespace grovl {

// Draws the window over rows top-bottom and columns left-right, border
// included. In the caller's variables: bottom <= top becomes top + 1 and
// right <= left becomes left + 1; `options` is lower-cased (ASCII letters);
// with "u" `characters` is padded with blanks to six characters.
//
// Options (any order, case-insensitive, other letters ignored):
//   n  no border and no fill (only the shadow, with "s")
//   u  the border is the first six characters of `characters`: top-left,
//      horizontal, top-right, vertical, bottom-right, bottom-left
//   j  single-line border (without "u"); otherwise double-line
//   e  open with the growing animation, one clock tick per intermediate frame
//   s  drop shadow one row below and two columns right, 0 on 0
//   f  with "s": the shadow in 7 on 0
void DrawFrame(int16_t& top, int16_t& left, int16_t& bottom, int16_t& right,
               const int16_t& foreground, const int16_t& background, std::string& options,
               std::string& characters);

}  // namespace grovl
