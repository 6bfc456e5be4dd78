/*
 * Checks the Kamenický conversion tables in both directions, then the UTF-8 functions that work
 * with them. The first two cases go one character at a time: a round trip through the codes, then
 * fixed pairs that include characters sharing a code. The later cases convert whole strings and
 * fix what happens to a character without a code and to broken UTF-8. All calls are plain
 * functions, so the cases share no state and can run in any order.
 */
#include "platform/kamenicky.h"

#include <gtest/gtest.h>

namespace {

using platform::KamenickyToUnicode;
using platform::UnicodeToKamenicky;

TEST(Kamenicky, EveryCodeFromPrintableOnComesBackFromItsCharacter) {
  for (int code = 0x20; code <= 0xFF; ++code) {
    if (code == 0x7F) continue;  // the house glyph; U+007F is DEL and stays 0x7F
    const char32_t ch = KamenickyToUnicode(static_cast<uint8_t>(code));
    EXPECT_EQ(UnicodeToKamenicky(ch), code) << std::hex << code;
  }
}

TEST(Kamenicky, CzechLettersAndSharedCodes) {
  struct Row {
    char32_t ch;
    int code;
  };
  // Two characters may share one code, as ß and β do at 0xE1. A code of -1 means the character has
  // none.
  const Row rows[] = {
      {U'Č', 0x80},  {U'č', 0x87}, {U'ř', 0xA9}, {U'Ř', 0x9E}, {U'ů', 0x96}, {U'Ů', 0xA6},
      {U'é', 0x82},  {U'ě', 0x88}, {U'ž', 0x91}, {U'Ž', 0x92}, {U'á', 0xA0}, {U'í', 0xA1},
      {U'§', 0xAD},  // also the glyph at 0x15; the printable code is kept
      {U'ß', 0xE1},  {U'β', 0xE1}, {U'µ', 0xE6}, {U'μ', 0xE6}, {U'☺', 0x01}, {U'⌂', 0x7F},
      {U'\r', 0x0D}, {U'A', 0x41}, {U'€', -1},   {U'ñ', -1},   {U'日', -1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(UnicodeToKamenicky(row.ch), row.code) << "U+" << std::hex << uint32_t{row.ch};
  }
  EXPECT_EQ(KamenickyToUnicode(0x87), U'č');
  EXPECT_EQ(KamenickyToUnicode(0x15), U'§');
  EXPECT_EQ(KamenickyToUnicode(0xFF), U'\u00A0');
}

TEST(Kamenicky, Utf8ConversionsBothWays) {
  EXPECT_EQ(platform::Utf8ToKamenicky("Přehled čtení"),
            "P\xA9"
            "ehled \x87ten\xA1");
  EXPECT_EQ(platform::KamenickyToUtf8("P\xA9"
                                      "ehled \x87ten\xA1"),
            "Přehled čtení");
  // The three bytes of € become a single '_', the default replacement.
  EXPECT_EQ(platform::Utf8ToKamenicky("a€b日"), "a_b_");
  EXPECT_EQ(platform::Utf8ToKamenicky("x\xC3y", '?'), "x?y");  // cut sequence
}

// A bad sequence must not swallow what follows it: "\xFFz" still yields its z.
TEST(Kamenicky, MalformedUtf8GivesOneReplacementPerByte) {
  const struct {
    std::string utf8;
    std::u32string decoded;
  } rows[] = {
      {"\xC3\xA9", U"é"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xE2\x82", U"\uFFFD\uFFFD"},            // cut at the end
      {"\xFFz", U"\uFFFDz"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(platform::DecodeUtf8(row.utf8), row.decoded) << row.utf8;
  }
  EXPECT_EQ(platform::EncodeUtf8(U"é\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
}

}  // namespace
