#pragma once
// The Kamenicky code page, in which all text of the system is written, and
// the UTF-8 of the host: host file names and typed text come in as UTF-8 and
// are turned into the code page; DOS names going out to the host are turned back.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode character that Kamenicky code `code` shows. Codes 0x01-0x1F and
// 0x7F are the PC symbol glyphs (0x01 is U+263A), 0x00 is U+0000.
char32_t KamenickyToUnicode(uint8_t code);

// The Kamenicky code of `ch`, or -1 when the code page lacks it. U+0000-U+007F
// give themselves (control characters too, so that typed Enter stays 0x0D);
// the symbol glyphs give their codes 0x01-0x1F and 0x7F; sharp s and beta both
// give 0xE1, micro and mu 0xE6, the section sign 0xAD.
int UnicodeToKamenicky(char32_t ch);

// UTF-8 to code points; each byte of a malformed sequence gives U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
void AppendUtf8(std::string& out, char32_t ch);
std::string EncodeUtf8(std::u32string_view text);

// Host text to Kamenicky bytes; characters the code page lacks (and malformed
// UTF-8) become `replacement`.
std::string Utf8ToKamenicky(std::string_view utf8, char replacement = '_');
// Kamenicky bytes to host text.
std::string KamenickyToUtf8(std::string_view bytes);

}  // namespace platform
