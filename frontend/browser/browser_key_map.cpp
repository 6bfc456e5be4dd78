#include "browser_key_map.h"

#include <array>
#include <optional>

#include "frontend/key_table.h"
#include "platform/kamenicky.h"

namespace frontend {
namespace {

using Kind = HostKey::Kind;

// KeyboardEvent.key of the cursor block, in CursorKey order.
constexpr std::array<std::string_view, 10> kCursorNames{
    "Home", "ArrowUp",   "PageUp",   "ArrowLeft", "ArrowRight",
    "End",  "ArrowDown", "PageDown", "Insert",    "Delete",
};

KeyModifier ModifierOf(unsigned modifiers) {
  using namespace browser_modifier;
  // AltGr, which many layouts type text with, or Ctrl with Alt as it sometimes shows.
  if (modifiers & kAltGraph) return KeyModifier::kNone;
  const bool ctrl = modifiers & kCtrl, alt = modifiers & kAlt;
  if (ctrl && alt) return KeyModifier::kNone;
  if (ctrl) return KeyModifier::kCtrl;
  if (alt) return KeyModifier::kAlt;
  if (modifiers & kShift) return KeyModifier::kShift;
  return KeyModifier::kNone;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The key by its name (the keypad by its place, with Num Lock off).
std::optional<HostKey> NamedHostKey(std::string_view key, std::string_view code) {
  for (size_t i = 0; i < kCursorNames.size(); ++i) {
    if (key == kCursorNames[i])
      return HostKey{Kind::kCursor, static_cast<int>(i), StartsWith(code, "Numpad")};
  }
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int number = 0;
    for (char c : key.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    if (number >= 1 && number <= 12) return HostKey{Kind::kFunction, number - 1};
    return std::nullopt;
  }
  if (key == "Enter") return HostKey{Kind::kEnter};
  if (key == "Escape") return HostKey{Kind::kEsc};
  if (key == "Tab") return HostKey{Kind::kTab};
  if (key == "Backspace") return HostKey{Kind::kBackspace};
  return std::nullopt;
}

// A key of the main block by its place, for Ctrl and Alt combinations,
// which type nothing of their own.
std::optional<HostKey> PlacedHostKey(std::string_view code) {
  if (code.size() == 4 && StartsWith(code, "Key") && code[3] >= 'A' && code[3] <= 'Z')
    return HostKey{Kind::kLetter, code[3] - 'A'};
  if (code.size() == 6 && StartsWith(code, "Digit") && code[5] >= '0' && code[5] <= '9')
    return HostKey{Kind::kDigit, code[5] - '0'};
  if (code == "Minus") return HostKey{Kind::kMinus};
  if (code == "Equal") return HostKey{Kind::kEquals};
  if (code == "Space") return HostKey{Kind::kSpace};
  return std::nullopt;
}

// The browser's own keys, which the page never takes.
bool BrowserReserved(const HostKey& key, KeyModifier modifier) {
  if (key.kind == Kind::kFunction) return key.index == 4 || key.index >= 10;  // F5, F11, F12
  if (modifier != KeyModifier::kCtrl) return false;
  return key.kind == Kind::kLetter || key.kind == Kind::kTab || key.kind == Kind::kDigit;
}

// One character, as a key that types text gives it.
bool IsOneCharacter(std::string_view key) {
  const std::u32string characters = platform::DecodeUtf8(key);
  return characters.size() == 1 && characters[0] != U'\uFFFD';
}

}  // namespace

std::vector<BiosKey> BrowserKeys(std::string_view key, std::string_view code, unsigned modifiers) {
  if (modifiers & browser_modifier::kMeta) return {};
  const KeyModifier modifier = ModifierOf(modifiers);
  std::optional<HostKey> host_key = NamedHostKey(key, code);
  if (!host_key && (modifier == KeyModifier::kCtrl || modifier == KeyModifier::kAlt))
    host_key = PlacedHostKey(code);
  if (host_key) {
    if (BrowserReserved(*host_key, modifier)) return {};
    if (auto bios = BiosKeyOf(*host_key, modifier)) return {*bios};
    if (host_key->kind != Kind::kLetter && host_key->kind != Kind::kDigit &&
        host_key->kind != Kind::kSpace)
      return {};
  }
  if (modifier == KeyModifier::kCtrl || modifier == KeyModifier::kAlt) return {};
  if (!IsOneCharacter(key)) return {};  // Shift, Dead, Unidentified and the like
  return TypedKeys(key);
}

}  // namespace frontend
