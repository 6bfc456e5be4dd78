#pragma once
// SDL's keys as BIOS keys, through the key table. Keys that type text
// (letters, digits, signs, the space bar, on any layout) come through the
// window's text input and are turned into the code page by TypedKeys; the
// other keys, and letters with Ctrl or the left Alt, by KeyDownKey. The right Alt is left alone,
// because on many layouts it is AltGr, which types text.
#include <SDL_keycode.h>

#include <optional>
#include <string_view>
#include <vector>

#include "frontend/key_table.h"

namespace frontend {

// The key of a key press with modifier state `mod` (SDL_Keymod bits), or
// nullopt when the press types text or the BIOS has no code for it.
std::optional<BiosKey> KeyDownKey(SDL_Keycode sym, uint16_t mod);

}  // namespace frontend
