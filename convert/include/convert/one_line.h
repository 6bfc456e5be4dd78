#pragma once
// Text, such as a file's name, as one line of a message shows it: a control
// character (C0, DEL, or C1 in UTF-8), which would end the line or drive the
// terminal, is written as its C escape: \n, \t, \r, else \xNN of its code.
#include <string>
#include <string_view>

namespace convert {

std::string OneLine(std::string_view text);

}  // namespace convert
