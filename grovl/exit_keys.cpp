#include "exit_keys.h"

#include "sluzby/ascii_case.h"

namespace grovl {

bool IsExitKey(const std::string& key, const std::string& exit_keys) {
  if (key.empty()) return false;
  // Only one-byte keys are folded: a scan code such as 73h (Ctrl+Left) would
  // otherwise read as 53h (Del).
  const std::string wanted = key.size() == 1 ? sluzby::AsciiUpper(key) : key;
  // Every place counts, not only the first: "\0KK" holds Left and K.
  for (size_t at = exit_keys.find(wanted); at != std::string::npos;
       at = exit_keys.find(wanted, at + 1)) {
    if (at == 0 || exit_keys[at - 1] != '\0') return true;
  }
  return false;
}

}  // namespace grovl
