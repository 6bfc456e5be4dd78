// Fuzz entry for the browser's key presses: any key and code strings (first
// byte: the modifiers, then key NUL code) give at most one key each for a
// named key, and nothing with Meta held.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "browser_key_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned modifiers = data[0] & 0x1F;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t split = rest.find('\0');
  const std::string_view key = rest.substr(0, split);
  const std::string_view code = split == std::string_view::npos ? "" : rest.substr(split + 1);
  const auto keys = frontend::BrowserKeys(key, code, modifiers);
  if ((modifiers & frontend::browser_modifier::kMeta) && !keys.empty()) std::abort();
  // One press types one character at most: a key name or one character.
  if (keys.size() > 1) std::abort();
  return 0;
}
