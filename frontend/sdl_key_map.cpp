#include "frontend/sdl_key_map.h"

#include <array>

#include "platform/kamenicky.h"

namespace frontend {
namespace {

// A cursor-block key: its scan code alone and with Ctrl and Alt (0: none).
struct CursorKey {
  SDL_Keycode grey;
  SDL_Keycode keypad;
  uint8_t plain;
  uint8_t ctrl;
  uint8_t alt;
};

constexpr std::array<CursorKey, 10> kCursorKeys{{
    {SDLK_HOME, SDLK_KP_7, scan::kHome, 0x77, 0x97},
    {SDLK_UP, SDLK_KP_8, scan::kUp, 0x8D, 0x98},
    {SDLK_PAGEUP, SDLK_KP_9, scan::kPgUp, 0x84, 0x99},
    {SDLK_LEFT, SDLK_KP_4, scan::kLeft, 0x73, 0x9B},
    {SDLK_RIGHT, SDLK_KP_6, scan::kRight, 0x74, 0x9D},
    {SDLK_END, SDLK_KP_1, scan::kEnd, 0x75, 0x9F},
    {SDLK_DOWN, SDLK_KP_2, scan::kDown, 0x91, 0xA0},
    {SDLK_PAGEDOWN, SDLK_KP_3, scan::kPgDn, 0x76, 0xA1},
    {SDLK_INSERT, SDLK_KP_0, scan::kIns, 0x92, 0xA2},
    {SDLK_DELETE, SDLK_KP_PERIOD, scan::kDel, 0x93, 0xA3},
}};

enum class Modifier { kNone, kShift, kCtrl, kAlt };

Modifier ModifierOf(uint16_t mod) {
  // AltGr (right Alt, or Ctrl with right Alt on some systems) types text.
  if (mod & (KMOD_RALT | KMOD_MODE)) return Modifier::kNone;
  const bool ctrl = mod & KMOD_CTRL, alt = mod & KMOD_LALT;
  if (ctrl && alt) return Modifier::kNone;
  if (ctrl) return Modifier::kCtrl;
  if (alt) return Modifier::kAlt;
  if (mod & KMOD_SHIFT) return Modifier::kShift;
  return Modifier::kNone;
}

std::optional<BiosKey> CursorBlockKey(SDL_Keycode sym, uint16_t mod, Modifier modifier) {
  for (const CursorKey& k : kCursorKeys) {
    const bool grey = sym == k.grey;
    // The keypad moves the cursor only with Num Lock off; otherwise it types digits.
    if (!grey && !(sym == k.keypad && !(mod & KMOD_NUM))) continue;
    const uint8_t plain_character = grey ? kGreyKeyCharacter : 0;
    switch (modifier) {
      case Modifier::kCtrl:
        return BiosKey{0, k.ctrl};
      case Modifier::kAlt:
        return BiosKey{0, k.alt};
      default:
        return BiosKey{plain_character, k.plain};
    }
  }
  return std::nullopt;
}

std::optional<BiosKey> FunctionKey(SDL_Keycode sym, Modifier modifier) {
  int index = -1;
  if (sym >= SDLK_F1 && sym <= SDLK_F10) index = sym - SDLK_F1;
  if (sym == SDLK_F11) index = 10;
  if (sym == SDLK_F12) index = 11;
  if (index < 0) return std::nullopt;
  if (index >= 10) {
    constexpr uint8_t kF11Scans[4] = {0x85, 0x87, 0x89, 0x8B};  // plain, Shift, Ctrl, Alt
    return BiosKey{0, static_cast<uint8_t>(kF11Scans[static_cast<int>(modifier)] + index - 10)};
  }
  constexpr uint8_t kF1Scans[4] = {scan::kF1, 0x54, 0x5E, 0x68};
  return BiosKey{0, static_cast<uint8_t>(kF1Scans[static_cast<int>(modifier)] + index)};
}

std::optional<BiosKey> EditingKey(SDL_Keycode sym, Modifier modifier) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (modifier == Modifier::kCtrl) return BiosKey{'\n', scan::kEnter};
      if (modifier == Modifier::kAlt) return BiosKey{0, scan::kEnter};
      return BiosKey{'\r', scan::kEnter};
    case SDLK_ESCAPE:
      return BiosKey{modifier == Modifier::kAlt ? uint8_t{0} : uint8_t{0x1B}, scan::kEsc};
    case SDLK_TAB:
      if (modifier == Modifier::kShift) return BiosKey{0, scan::kTab};
      if (modifier == Modifier::kCtrl) return BiosKey{0, 0x94};
      if (modifier == Modifier::kAlt) return BiosKey{0, 0xA5};
      return BiosKey{'\t', scan::kTab};
    case SDLK_BACKSPACE:
      if (modifier == Modifier::kCtrl) return BiosKey{0x7F, scan::kBackspace};
      if (modifier == Modifier::kAlt) return BiosKey{0, scan::kBackspace};
      return BiosKey{'\b', scan::kBackspace};
    case SDLK_SPACE:
      // Without Ctrl or Alt the space bar types text.
      if (modifier == Modifier::kCtrl || modifier == Modifier::kAlt)
        return BiosKey{' ', scan::kSpace};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::optional<BiosKey> LetterOrDigitKey(SDL_Keycode sym, Modifier modifier) {
  if (sym >= SDLK_a && sym <= SDLK_z) {
    const auto letter = static_cast<char>(sym);
    if (modifier == Modifier::kCtrl) {
      return BiosKey{static_cast<uint8_t>(letter - 'a' + 1), LetterScanCode(letter)};
    }
    if (modifier == Modifier::kAlt) return BiosKey{0, LetterScanCode(letter)};
    return std::nullopt;
  }
  if (modifier != Modifier::kAlt) return std::nullopt;
  // Alt with the top row: 1-9 and 0 give 78h-81h, then - and = give 82h and 83h.
  if (sym >= SDLK_1 && sym <= SDLK_9) return BiosKey{0, static_cast<uint8_t>(0x78 + sym - SDLK_1)};
  if (sym == SDLK_0) return BiosKey{0, 0x81};
  if (sym == SDLK_MINUS) return BiosKey{0, 0x82};
  if (sym == SDLK_EQUALS) return BiosKey{0, 0x83};
  return std::nullopt;
}

}  // namespace

std::optional<BiosKey> KeyDownKey(SDL_Keycode sym, uint16_t mod) {
  const Modifier modifier = ModifierOf(mod);
  if (auto key = CursorBlockKey(sym, mod, modifier)) return key;
  if (auto key = FunctionKey(sym, modifier)) return key;
  if (auto key = EditingKey(sym, modifier)) return key;
  return LetterOrDigitKey(sym, modifier);
}

std::vector<BiosKey> TypedKeys(std::string_view utf8) {
  std::vector<BiosKey> keys;
  for (char32_t ch : platform::DecodeUtf8(utf8)) {
    const int code = ch == U'\uFFFD' ? -1 : platform::UnicodeToKamenicky(ch);
    if (code < 0) continue;
    const auto character = static_cast<uint8_t>(code);
    keys.push_back(BiosKey{character, ScanCodeForCharacter(character)});
  }
  return keys;
}

}  // namespace frontend
