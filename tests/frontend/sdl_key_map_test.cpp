#include "sdl_key_map.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

struct KeyRow {
  SDL_Keycode sym;
  uint16_t mod;
  std::optional<BiosKey> key;
};

std::string Describe(const KeyRow& row) {
  return std::string("key ") + std::to_string(row.sym) + " mod " + std::to_string(row.mod);
}

TEST(SdlKeyMapTest, KeyPressesGiveTheBiosCodes) {
  const uint16_t num = KMOD_NUM;
  const std::vector<KeyRow> rows = {
      {SDLK_RETURN, 0, BiosKey{0x0D, 0x1C}},
      {SDLK_KP_ENTER, num, BiosKey{0x0D, 0x1C}},
      {SDLK_RETURN, KMOD_LCTRL, BiosKey{0x0A, 0x1C}},
      {SDLK_ESCAPE, 0, BiosKey{0x1B, 0x01}},
      {SDLK_TAB, 0, BiosKey{0x09, 0x0F}},
      {SDLK_TAB, KMOD_LSHIFT, BiosKey{0x00, 0x0F}},
      {SDLK_BACKSPACE, 0, BiosKey{0x08, 0x0E}},
      {SDLK_BACKSPACE, KMOD_RCTRL, BiosKey{0x7F, 0x0E}},
      // Grey cursor keys: E0h; with Ctrl or Alt the BIOS's own codes.
      {SDLK_HOME, 0, BiosKey{0xE0, 0x47}},
      {SDLK_UP, num, BiosKey{0xE0, 0x48}},
      {SDLK_PAGEUP, 0, BiosKey{0xE0, 0x49}},
      {SDLK_LEFT, KMOD_LSHIFT, BiosKey{0xE0, 0x4B}},
      {SDLK_RIGHT, 0, BiosKey{0xE0, 0x4D}},
      {SDLK_END, 0, BiosKey{0xE0, 0x4F}},
      {SDLK_DOWN, 0, BiosKey{0xE0, 0x50}},
      {SDLK_PAGEDOWN, 0, BiosKey{0xE0, 0x51}},
      {SDLK_INSERT, 0, BiosKey{0xE0, 0x52}},
      {SDLK_DELETE, 0, BiosKey{0xE0, 0x53}},
      {SDLK_LEFT, KMOD_LCTRL, BiosKey{0x00, 0x73}},
      {SDLK_RIGHT, KMOD_RCTRL, BiosKey{0x00, 0x74}},
      {SDLK_HOME, KMOD_LCTRL, BiosKey{0x00, 0x77}},
      {SDLK_END, KMOD_LCTRL, BiosKey{0x00, 0x75}},
      {SDLK_PAGEUP, KMOD_LCTRL, BiosKey{0x00, 0x84}},
      {SDLK_PAGEDOWN, KMOD_LCTRL, BiosKey{0x00, 0x76}},
      {SDLK_UP, KMOD_LALT, BiosKey{0x00, 0x98}},
      // The keypad moves the cursor with Num Lock off and types digits with it on.
      {SDLK_KP_8, 0, BiosKey{0x00, 0x48}},
      {SDLK_KP_PERIOD, 0, BiosKey{0x00, 0x53}},
      {SDLK_KP_8, num, std::nullopt},
      {SDLK_F1, 0, BiosKey{0x00, 0x3B}},
      {SDLK_F3, 0, BiosKey{0x00, 0x3D}},
      {SDLK_F10, 0, BiosKey{0x00, 0x44}},
      {SDLK_F11, 0, BiosKey{0x00, 0x85}},
      {SDLK_F12, 0, BiosKey{0x00, 0x86}},
      {SDLK_F1, KMOD_LSHIFT, BiosKey{0x00, 0x54}},
      {SDLK_F2, KMOD_LCTRL, BiosKey{0x00, 0x5F}},
      {SDLK_F10, KMOD_LALT, BiosKey{0x00, 0x71}},
      {SDLK_F12, KMOD_LALT, BiosKey{0x00, 0x8C}},
      // Ctrl+letter: 1-26 with the letter's scan code; Alt+letter: 0 and the scan code.
      {SDLK_a, KMOD_LCTRL, BiosKey{0x01, 0x1E}},
      {SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, BiosKey{0x1A, 0x2C}},
      {SDLK_x, KMOD_LALT, BiosKey{0x00, 0x2D}},
      {SDLK_1, KMOD_LALT, BiosKey{0x00, 0x78}},
      {SDLK_0, KMOD_LALT, BiosKey{0x00, 0x81}},
      // Text keys come through text input; AltGr (right Alt) types text too.
      {SDLK_a, 0, std::nullopt},
      {SDLK_a, KMOD_LSHIFT, std::nullopt},
      {SDLK_SPACE, 0, std::nullopt},
      {SDLK_1, 0, std::nullopt},
      {SDLK_q, KMOD_RALT, std::nullopt},
      {SDLK_q, KMOD_LCTRL | KMOD_RALT, std::nullopt},
      {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
      {SDLK_CAPSLOCK, 0, std::nullopt},
  };
  for (const KeyRow& row : rows) {
    SCOPED_TRACE(Describe(row));
    const auto key = KeyDownKey(row.sym, row.mod);
    ASSERT_EQ(key.has_value(), row.key.has_value());
    if (key) {
      EXPECT_EQ(int{key->character}, int{row.key->character});
      EXPECT_EQ(int{key->scan}, int{row.key->scan});
    }
  }
}

TEST(SdlKeyMapTest, TypedTextBecomesKamenickyKeys) {
  // "a" "Z" " " then ě š č ř ž ý á í é ů ú ď ť ň ó and Ě Š Č Ř Ž Ý Á Í É Ů Ú Ď Ť Ň Ó.
  const std::string czech =
      "aZ "
      "\u011B\u0161\u010D\u0159\u017E\u00FD\u00E1\u00ED\u00E9\u016F\u00FA\u010F\u0165\u0148\u00F3"
      "\u011A\u0160\u010C\u0158\u017D\u00DD\u00C1\u00CD\u00C9\u016E\u00DA\u010E\u0164\u0147\u00D3";
  const std::vector<uint8_t> expected = {'a',  'Z',  ' ',  0x88, 0xA8, 0x87, 0xA9, 0x91, 0x98,
                                         0xA0, 0xA1, 0x82, 0x96, 0xA3, 0x83, 0x9F, 0xA4, 0xA2,
                                         0x89, 0x9B, 0x80, 0x9E, 0x92, 0x9D, 0x8F, 0x8B, 0x90,
                                         0xA6, 0x97, 0x85, 0x86, 0xA5, 0x95};
  const auto keys = TypedKeys(czech);
  ASSERT_EQ(keys.size(), expected.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE("character " + std::to_string(i));
    EXPECT_EQ(int{keys[i].character}, int{expected[i]});
    EXPECT_EQ(int{keys[i].scan}, i == 0 ? 0x1E : i == 1 ? 0x2C : i == 2 ? 0x39 : 0);
  }
  // Characters the code page lacks are left out.
  EXPECT_TRUE(TypedKeys("\u20AC").empty());
}

}  // namespace
}  // namespace frontend
