/*
 * Turns an SDL key press into a BIOS key in two separate steps: HostKeyOf names the key itself,
 * and ModifierOf reduces the modifier bits to a single modifier. KeyDownKey hands both to
 * BiosKeyOf; a key that the first step doesn't know ends there as nullopt. Nothing here keeps
 * state between presses.
 */
#include "sdl_key_map.h"

#include <array>

namespace frontend {
namespace {

// The cursor block's grey keys and their keypad twins, in CursorKey order.
struct CursorSyms {
  SDL_Keycode grey;
  SDL_Keycode keypad;
};

constexpr std::array<CursorSyms, 10> kCursorSyms{{
    {SDLK_HOME, SDLK_KP_7},
    {SDLK_UP, SDLK_KP_8},
    {SDLK_PAGEUP, SDLK_KP_9},
    {SDLK_LEFT, SDLK_KP_4},
    {SDLK_RIGHT, SDLK_KP_6},
    {SDLK_END, SDLK_KP_1},
    {SDLK_DOWN, SDLK_KP_2},
    {SDLK_PAGEDOWN, SDLK_KP_3},
    {SDLK_INSERT, SDLK_KP_0},
    {SDLK_DELETE, SDLK_KP_PERIOD},
}};

// One modifier wins, Ctrl before Alt before Shift, so Ctrl+Shift counts as Ctrl.
KeyModifier ModifierOf(uint16_t mod) {
  // AltGr (right Alt, or Ctrl with right Alt on some systems) types text.
  if (mod & (KMOD_RALT | KMOD_MODE)) return KeyModifier::kNone;
  const bool ctrl = mod & KMOD_CTRL, alt = mod & KMOD_LALT;
  if (ctrl && alt) return KeyModifier::kNone;
  if (ctrl) return KeyModifier::kCtrl;
  if (alt) return KeyModifier::kAlt;
  if (mod & KMOD_SHIFT) return KeyModifier::kShift;
  return KeyModifier::kNone;
}

std::optional<HostKey> HostKeyOf(SDL_Keycode sym, uint16_t mod) {
  using Kind = HostKey::Kind;
  // The index becomes the HostKey's number, so the table's order matters: with Num Lock off,
  // keypad 7 gives 0 and the keypad period 9; with it on, both fall through to nullopt.
  for (size_t i = 0; i < kCursorSyms.size(); ++i) {
    if (sym == kCursorSyms[i].grey) return HostKey{Kind::kCursor, static_cast<int>(i)};
    // The keypad moves the cursor only with Num Lock off; otherwise it types digits.
    if (sym == kCursorSyms[i].keypad && !(mod & KMOD_NUM))
      return HostKey{Kind::kCursor, static_cast<int>(i), true};
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return HostKey{Kind::kFunction, sym - SDLK_F1};
  if (sym == SDLK_F11) return HostKey{Kind::kFunction, 10};
  if (sym == SDLK_F12) return HostKey{Kind::kFunction, 11};
  // SDL's letter codes are the lower-case ones even with Shift, so C is 2 either way; plain
  // letters are not held back here.
  if (sym >= SDLK_a && sym <= SDLK_z) return HostKey{Kind::kLetter, sym - SDLK_a};
  if (sym >= SDLK_0 && sym <= SDLK_9) return HostKey{Kind::kDigit, sym - SDLK_0};
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return HostKey{Kind::kEnter};
    case SDLK_ESCAPE:
      return HostKey{Kind::kEsc};
    case SDLK_TAB:
      return HostKey{Kind::kTab};
    case SDLK_BACKSPACE:
      return HostKey{Kind::kBackspace};
    case SDLK_SPACE:
      return HostKey{Kind::kSpace};
    case SDLK_MINUS:
      return HostKey{Kind::kMinus};
    case SDLK_EQUALS:
      return HostKey{Kind::kEquals};
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<BiosKey> KeyDownKey(SDL_Keycode sym, uint16_t mod) {
  const auto key = HostKeyOf(sym, mod);
  if (!key) return std::nullopt;
  return BiosKeyOf(*key, ModifierOf(mod));
}

}  // namespace frontend
