#pragma once
// The one table of host keys as BIOS keys, shared by the hosts: each host
// names its key press as a HostKey with a modifier, and the table gives the
// character and scan code that the BIOS keyboard interrupt would put into the
// ring. Keys that type text (letters, digits, signs, the space bar, on any
// layout) come as text instead and go through TypedKeys.
#include <optional>
#include <string_view>
#include <vector>

#include "frontend/bios_keys.h"

namespace frontend {

// Only one modifier counts, the strongest held: Ctrl with Alt together, as
// AltGr often is, types text and is kNone.
enum class KeyModifier { kNone, kShift, kCtrl, kAlt };

struct HostKey {
  enum class Kind {
    kCursor,    // `index`: CursorKey order; `keypad` when from the keypad with Num Lock off
    kFunction,  // `index`: 0 for F1 to 11 for F12
    kEnter,
    kEsc,
    kTab,
    kBackspace,
    kSpace,
    kLetter,  // `index`: 0 for A to 25 for Z
    kDigit,   // `index`: the digit of the top row
    kMinus,
    kEquals,
  };
  Kind kind;
  int index = 0;
  bool keypad = false;
};

// The cursor block in the order of HostKey::index.
enum class CursorKey { kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel };

inline HostKey Cursor(CursorKey key, bool keypad = false) {
  return HostKey{HostKey::Kind::kCursor, static_cast<int>(key), keypad};
}

// The BIOS key of a press, or nullopt when the press types text (a letter,
// a digit or the space bar without Ctrl or Alt) or the BIOS has no code for it.
std::optional<BiosKey> BiosKeyOf(const HostKey& key, KeyModifier modifier);

// The keys that type `utf8`: each character in the code page with the scan
// code of its US key, 0 when there is none; characters the code page lacks
// are left out.
std::vector<BiosKey> TypedKeys(std::string_view utf8);

}  // namespace frontend
