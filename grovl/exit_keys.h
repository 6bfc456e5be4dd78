#pragma once
// Exit keys: a string of keys as the keyboard poll gives them, back to back
// (one byte for an ordinary key, byte 0 and the scan code for an extended
// key), that end a control at once.
#include <string>

namespace grovl {

// Whether `key` is one of `exit_keys`. An ordinary key counts in upper case
// (exit letters are written in upper case); an extended key counts exactly,
// its scan code being no letter. A match must start the string or follow a
// byte other than 0, so the scan code of an extended key in the string never
// counts as an ordinary key.
bool IsExitKey(const std::string& key, const std::string& exit_keys);

}  // namespace grovl
