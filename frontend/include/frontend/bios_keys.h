#pragma once
// Keys as the BIOS keyboard interrupt puts them into the ring: a character
// and the scan code of the key that made it (US keyboard).
#include <cstdint>
#include <optional>
#include <string_view>

namespace frontend {

struct BiosKey {
  uint8_t character = 0;
  uint8_t scan = 0;
  friend bool operator==(const BiosKey&, const BiosKey&) = default;
};

// Scan codes of the keys the controls use.
namespace scan {
inline constexpr uint8_t kEsc = 0x01;
inline constexpr uint8_t kBackspace = 0x0E;
inline constexpr uint8_t kTab = 0x0F;
inline constexpr uint8_t kEnter = 0x1C;
inline constexpr uint8_t kSpace = 0x39;
inline constexpr uint8_t kF1 = 0x3B;  // F1-F10 follow one after another
inline constexpr uint8_t kF11 = 0x85;
inline constexpr uint8_t kF12 = 0x86;
inline constexpr uint8_t kHome = 0x47;
inline constexpr uint8_t kUp = 0x48;
inline constexpr uint8_t kPgUp = 0x49;
inline constexpr uint8_t kLeft = 0x4B;
inline constexpr uint8_t kRight = 0x4D;
inline constexpr uint8_t kEnd = 0x4F;
inline constexpr uint8_t kDown = 0x50;
inline constexpr uint8_t kPgDn = 0x51;
inline constexpr uint8_t kIns = 0x52;
inline constexpr uint8_t kDel = 0x53;
}  // namespace scan

// The grey cursor keys of an enhanced keyboard give character E0h.
inline constexpr uint8_t kGreyKeyCharacter = 0xE0;

// The scan code of the US key that types `character` (with or without Shift,
// or with Ctrl for the control characters); 0 when no key types it.
uint8_t ScanCodeForCharacter(uint8_t character);

// The key of a key name (case-insensitive): Enter Esc Tab Backspace Space Up
// Down Left Right Home End PgUp PgDn Ins Del F1-F12.
std::optional<BiosKey> NamedKey(std::string_view name);

// The scan code of a letter key, A-Z or a-z; 0 for anything else.
uint8_t LetterScanCode(char letter);

}  // namespace frontend
