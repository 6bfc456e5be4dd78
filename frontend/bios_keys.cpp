#include "frontend/bios_keys.h"

#include <array>
#include <cctype>
#include <string>

namespace frontend {
namespace {

// Characters on each US key, by scan code, unshifted then shifted.
struct KeyCaps {
  uint8_t scan;
  char plain;
  char shifted;
};

constexpr std::array<KeyCaps, 47> kKeyCaps{{
    {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},
}};

constexpr std::array<uint8_t, 256> MakeScanTable() {
  std::array<uint8_t, 256> table{};
  for (const KeyCaps& k : kKeyCaps) {
    table[static_cast<uint8_t>(k.plain)] = k.scan;
    table[static_cast<uint8_t>(k.shifted)] = k.scan;
  }
  table[' '] = scan::kSpace;
  table['\r'] = scan::kEnter;
  table['\n'] = scan::kEnter;  // Ctrl+Enter
  table['\t'] = scan::kTab;
  table['\b'] = scan::kBackspace;
  table[0x7F] = scan::kBackspace;  // Ctrl+Backspace
  table[0x1B] = scan::kEsc;
  // Ctrl+letter gives 01h-1Ah with the letter's key (08h, 09h, 0Dh, 0Ah and
  // 1Bh above keep the keys that give them without Ctrl).
  for (int c = 1; c <= 26; ++c) {
    if (table[c] == 0) table[c] = table['a' + c - 1];
  }
  return table;
}

constexpr std::array<uint8_t, 256> kScanOfCharacter = MakeScanTable();

struct NamedKeyEntry {
  const char* name;
  BiosKey key;
};

constexpr std::array<NamedKeyEntry, 27> kNamedKeys{{
    {"enter", {'\r', scan::kEnter}},
    {"esc", {0x1B, scan::kEsc}},
    {"tab", {'\t', scan::kTab}},
    {"backspace", {'\b', scan::kBackspace}},
    {"space", {' ', scan::kSpace}},
    {"up", {kGreyKeyCharacter, scan::kUp}},
    {"down", {kGreyKeyCharacter, scan::kDown}},
    {"left", {kGreyKeyCharacter, scan::kLeft}},
    {"right", {kGreyKeyCharacter, scan::kRight}},
    {"home", {kGreyKeyCharacter, scan::kHome}},
    {"end", {kGreyKeyCharacter, scan::kEnd}},
    {"pgup", {kGreyKeyCharacter, scan::kPgUp}},
    {"pgdn", {kGreyKeyCharacter, scan::kPgDn}},
    {"ins", {kGreyKeyCharacter, scan::kIns}},
    {"del", {kGreyKeyCharacter, scan::kDel}},
    {"f1", {0, scan::kF1}},
    {"f2", {0, scan::kF1 + 1}},
    {"f3", {0, scan::kF1 + 2}},
    {"f4", {0, scan::kF1 + 3}},
    {"f5", {0, scan::kF1 + 4}},
    {"f6", {0, scan::kF1 + 5}},
    {"f7", {0, scan::kF1 + 6}},
    {"f8", {0, scan::kF1 + 7}},
    {"f9", {0, scan::kF1 + 8}},
    {"f10", {0, scan::kF1 + 9}},
    {"f11", {0, scan::kF11}},
    {"f12", {0, scan::kF12}},
}};

}  // namespace

uint8_t ScanCodeForCharacter(uint8_t character) { return kScanOfCharacter[character]; }

uint8_t LetterScanCode(char letter) {
  const bool is_letter = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
  return is_letter ? kScanOfCharacter[static_cast<uint8_t>(letter)] : 0;
}

std::optional<BiosKey> NamedKey(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const NamedKeyEntry& entry : kNamedKeys) {
    if (lower == entry.name) return entry.key;
  }
  return std::nullopt;
}

}  // namespace frontend
