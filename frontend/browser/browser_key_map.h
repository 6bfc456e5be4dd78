#pragma once
// A browser's key press (KeyboardEvent key, code and modifiers) as BIOS keys,
// through the key table. The page gives the program only the keys that come
// out of here, and leaves every other key to the browser: Ctrl with a letter
// (copy, find, reload), Ctrl+Tab, F5, F11, F12 and anything with Meta stay the
// browser's own.
#include <string_view>
#include <vector>

#include "frontend/bios_keys.h"

namespace frontend {

// Bits of BrowserKeys' `modifiers`.
namespace browser_modifier {
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kCtrl = 2;
inline constexpr unsigned kAlt = 4;
inline constexpr unsigned kAltGraph = 8;
inline constexpr unsigned kMeta = 16;
}  // namespace browser_modifier

// The keys that the press types into the keyboard ring; empty when the
// program has no use for it.
std::vector<BiosKey> BrowserKeys(std::string_view key, std::string_view code, unsigned modifiers);

}  // namespace frontend
