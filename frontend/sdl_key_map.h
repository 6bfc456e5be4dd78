#pragma once
// Host keys as BIOS keys. Keys that type text (letters, digits, signs, the
// space bar, on any layout) come through the window's text input and are
// turned into the code page by TypedKeys; the other keys, and letters with
// Ctrl or the left Alt, by KeyDownKey. The right Alt is left alone, because
// on many layouts it is AltGr, which types text.
#include <SDL_keycode.h>

#include <optional>
#include <string_view>
#include <vector>

#include "frontend/bios_keys.h"

namespace frontend {

// The key of a key press with modifier state `mod` (SDL_Keymod bits), or
// nullopt when the press types text or the BIOS has no code for it.
std::optional<BiosKey> KeyDownKey(SDL_Keycode sym, uint16_t mod);

// The keys that type `utf8` (a text input event): each character in the code
// page with the scan code of its US key, 0 when there is none; characters the
// code page lacks are left out.
std::vector<BiosKey> TypedKeys(std::string_view utf8);

}  // namespace frontend
