#pragma once
// The list selector: fixed-width entries in a window of a few rows, a
// highlight moved with the keyboard (arrows, Home, End, PgUp, PgDn,
// first-character jumps or an incremental typed search), the 1-based
// position chosen as the result and the key that ended it in LastKey().
#include <cstdint>
#include <string>

namespace grovl {

// Window row k (0-based) lies on text row top_row + k * row_step; its entry
// starts at text column left_column + k * column_step, between a marker cell
// on each side, with the scroll indicator cell after the right marker on the
// first and last rows. Entry i is bytes i * entry_width.. of `entries`
// (missing bytes show as blanks).
//
// In the caller's variables: `visible_rows` is raised to 1 and lowered to
// `entry_count`; `position` is brought into 1..entry_count (floor modulo);
// `colours` and `marks` are padded with blanks to 8 and `entry_count` bytes.
//
// Colours: slot i is byte i - 48 when that lies within 0..31, else the slot's
// default: 1 entry 0, 2 entry background 7, 3 highlight and indicators 14,
// 4 their background 3, 5 erasing 14, 6 erasing background 1, 7 marked
// entry 3, 8 marked entry highlighted 7. A mark is any byte but a blank.
//
// Options: c cyclic; e Esc ends at the start position; i any ordinary key
// but Enter ends, after its jump or search; q first-character jump (Q: a jump
// onto an unmarked entry also ends); u incremental search with F3 for the
// next match (ignored with q); o the final entry redrawn in normal colours
// between its triangles (O: between blanks); r the list area erased at the
// end; s draw only and return at once.
//
// Exit keys are keys as the keyboard poll gives them, back to back (a letter
// in upper case; byte 0 and the scan code for an extended key).
//
// Returns where the selection ended: current index + 1, or without "c" 0 or
// less above the list and entry_count + 1 or more below it (kept within the
// 16-bit range); with "s" the corrected `position`. A refused key beeps.
// Keys waiting in the keyboard buffer at the end are discarded.
// entry_count or entry_width below 1 ends the program ("Illegal function
// call").
int16_t ListSelect(const int16_t& top_row, const int16_t& left_column, const int16_t& entry_count,
                   int16_t& visible_rows, const int16_t& entry_width, const int16_t& row_step,
                   const int16_t& column_step, const std::string& entries, int16_t& position,
                   std::string& colours, const std::string& options, const std::string& exit_keys,
                   std::string& marks);

}  // namespace grovl
