#pragma once
// The key script of a headless run: keys to type, pauses and snapshots, done
// in order. Tokens are separated by blanks (spaces, tabs, line ends):
//
//   Enter Esc Tab Backspace Space Up Down Left Right Home End PgUp PgDn Ins
//   Del F1 ... F12     a key, by name, case-insensitive
//   'text'             each character typed as a key; UTF-8 is turned into the
//                      Kamenicky code page; inside the quotes \xNN is the raw
//                      byte NN (two hex digits), \' a quote, \\ a backslash
//   wait:SECONDS       that much machine time passes (e.g. wait:0.5, wait:2e-3):
//                      a decimal number from 0 to a year, rounded to the
//                      clock's 1 ms
//   snap:FILE.png      the screen as a PNG file; right after a key, once the
//                      program has dealt with that key (see headless_host.h)
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/bios_keys.h"

namespace frontend {

struct ScriptStep {
  enum class Kind { kKey, kWait, kSnap };
  Kind kind = Kind::kKey;
  BiosKey key;            // kKey
  int64_t wait_ms = 0;    // kWait
  std::string snap_file;  // kSnap
  friend bool operator==(const ScriptStep&, const ScriptStep&) = default;
};

// A script that does not follow the grammar; the message says where.
class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<ScriptStep> ParseKeyScript(std::string_view script);

// The longest key script file that is read.
inline constexpr size_t kLongestScriptFile = 1 << 20;

// The text of a --keys argument: the argument itself, or with a leading '@'
// the contents of the file it names: a regular file of at most 1 MB
// (KeyScriptError when it is not, or cannot be read).
std::string KeyScriptText(const std::string& argument);

}  // namespace frontend
