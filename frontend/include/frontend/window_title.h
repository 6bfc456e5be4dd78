#pragma once
// The title of the window, or of the page, that shows a program: "PROGRAM –
// NAME", NAME being what the program has on show (Host::SetTitle), or the
// program's name alone when it names nothing.
#include <string>

namespace frontend {

inline std::string WindowTitle(const std::string& program_name, const std::string& shown) {
  return shown.empty() ? program_name : program_name + " \u2013 " + shown;
}

}  // namespace frontend
