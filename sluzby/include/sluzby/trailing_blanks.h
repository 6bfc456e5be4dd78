#pragma once
// Names in the system's lists and paths are padded with blanks to their
// field's width; this takes the padding off.
#include <string>

namespace sluzby {

inline std::string TrimTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace sluzby
