#include "frontend/key_table.h"

#include <array>

#include "platform/kamenicky.h"

namespace frontend {
namespace {

// A cursor-block key: its scan code alone and with Ctrl and Alt.
struct CursorCodes {
  uint8_t plain;
  uint8_t ctrl;
  uint8_t alt;
};

constexpr std::array<CursorCodes, 10> kCursorCodes{{
    {scan::kHome, 0x77, 0x97},
    {scan::kUp, 0x8D, 0x98},
    {scan::kPgUp, 0x84, 0x99},
    {scan::kLeft, 0x73, 0x9B},
    {scan::kRight, 0x74, 0x9D},
    {scan::kEnd, 0x75, 0x9F},
    {scan::kDown, 0x91, 0xA0},
    {scan::kPgDn, 0x76, 0xA1},
    {scan::kIns, 0x92, 0xA2},
    {scan::kDel, 0x93, 0xA3},
}};

std::optional<BiosKey> CursorBlockKey(const HostKey& key, KeyModifier modifier) {
  if (key.index < 0 || key.index >= static_cast<int>(kCursorCodes.size())) return std::nullopt;
  const CursorCodes& codes = kCursorCodes[static_cast<size_t>(key.index)];
  switch (modifier) {
    case KeyModifier::kCtrl:
      return BiosKey{0, codes.ctrl};
    case KeyModifier::kAlt:
      return BiosKey{0, codes.alt};
    default:
      // The grey keys of an enhanced keyboard say so in the character.
      return BiosKey{key.keypad ? uint8_t{0} : kGreyKeyCharacter, codes.plain};
  }
}

std::optional<BiosKey> FunctionKey(int index, KeyModifier modifier) {
  if (index < 0 || index > 11) return std::nullopt;
  const auto m = static_cast<int>(modifier);
  if (index >= 10) {
    constexpr uint8_t kF11Scans[4] = {0x85, 0x87, 0x89, 0x8B};  // plain, Shift, Ctrl, Alt
    return BiosKey{0, static_cast<uint8_t>(kF11Scans[m] + index - 10)};
  }
  constexpr uint8_t kF1Scans[4] = {scan::kF1, 0x54, 0x5E, 0x68};
  return BiosKey{0, static_cast<uint8_t>(kF1Scans[m] + index)};
}

std::optional<BiosKey> EditingKey(HostKey::Kind kind, KeyModifier modifier) {
  switch (kind) {
    case HostKey::Kind::kEnter:
      if (modifier == KeyModifier::kCtrl) return BiosKey{'\n', scan::kEnter};
      if (modifier == KeyModifier::kAlt) return BiosKey{0, scan::kEnter};
      return BiosKey{'\r', scan::kEnter};
    case HostKey::Kind::kEsc:
      return BiosKey{modifier == KeyModifier::kAlt ? uint8_t{0} : uint8_t{0x1B}, scan::kEsc};
    case HostKey::Kind::kTab:
      if (modifier == KeyModifier::kShift) return BiosKey{0, scan::kTab};
      if (modifier == KeyModifier::kCtrl) return BiosKey{0, 0x94};
      if (modifier == KeyModifier::kAlt) return BiosKey{0, 0xA5};
      return BiosKey{'\t', scan::kTab};
    case HostKey::Kind::kBackspace:
      if (modifier == KeyModifier::kCtrl) return BiosKey{0x7F, scan::kBackspace};
      if (modifier == KeyModifier::kAlt) return BiosKey{0, scan::kBackspace};
      return BiosKey{'\b', scan::kBackspace};
    case HostKey::Kind::kSpace:
      // Without Ctrl or Alt the space bar types text.
      if (modifier == KeyModifier::kCtrl || modifier == KeyModifier::kAlt)
        return BiosKey{' ', scan::kSpace};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::optional<BiosKey> LetterKey(int index, KeyModifier modifier) {
  if (index < 0 || index > 25) return std::nullopt;
  const auto letter = static_cast<char>('a' + index);
  if (modifier == KeyModifier::kCtrl) {
    return BiosKey{static_cast<uint8_t>(index + 1), LetterScanCode(letter)};
  }
  if (modifier == KeyModifier::kAlt) return BiosKey{0, LetterScanCode(letter)};
  return std::nullopt;  // typed text
}

// Alt with the top row: 1-9 and 0 give 78h-81h, then - and = give 82h and 83h.
std::optional<BiosKey> AltTopRowKey(const HostKey& key, KeyModifier modifier) {
  if (modifier != KeyModifier::kAlt) return std::nullopt;
  switch (key.kind) {
    case HostKey::Kind::kDigit:
      if (key.index < 0 || key.index > 9) return std::nullopt;
      return BiosKey{0, static_cast<uint8_t>(key.index == 0 ? 0x81 : 0x78 + key.index - 1)};
    case HostKey::Kind::kMinus:
      return BiosKey{0, 0x82};
    case HostKey::Kind::kEquals:
      return BiosKey{0, 0x83};
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<BiosKey> BiosKeyOf(const HostKey& key, KeyModifier modifier) {
  switch (key.kind) {
    case HostKey::Kind::kCursor:
      return CursorBlockKey(key, modifier);
    case HostKey::Kind::kFunction:
      return FunctionKey(key.index, modifier);
    case HostKey::Kind::kLetter:
      return LetterKey(key.index, modifier);
    case HostKey::Kind::kDigit:
    case HostKey::Kind::kMinus:
    case HostKey::Kind::kEquals:
      return AltTopRowKey(key, modifier);
    default:
      return EditingKey(key.kind, modifier);
  }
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
