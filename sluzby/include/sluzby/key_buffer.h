#pragma once
// The BIOS keyboard buffer read directly, beside the ordinary key poll: the
// head word at 0040:001A, the tail word at 0040:001C and the ring of 16
// slots (character code, scan code) at 0040:001E-003D.
#include <string>

namespace sluzby {

// `mode` holds option letters in either case, others ignored; it is not
// changed:
//   W  first wait (busy, with no time limit) until a key is in the buffer
//   R  afterwards throw away the keys that were waiting besides the one taken
// `scan` and `code` become the scan and character code of the key stored
// last (still waiting or read long ago); `key` becomes the oldest waiting
// key as the key poll gives it: "", one byte, or byte 0 and the scan code.
// With R, keys stored after the tail was read stay in the buffer, the one
// that `key` took among them.
void ReadKeyBuffer(float& scan, float& code, std::string& key, const std::string& mode);

}  // namespace sluzby
