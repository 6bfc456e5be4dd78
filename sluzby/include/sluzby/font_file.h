#pragma once
// Font files read in one step: 256 characters of 16 rows, 4096 bytes.
#include <cstdint>
#include <string>

namespace sluzby {

inline constexpr int32_t kFontFileBytes = 4096;

// The first 4096 bytes of the named file (a DOS name, trailing blanks not
// part of it): the whole file when it is shorter, "" when it is empty. A
// name with no file behind it gives "" and creates nothing; other failures
// of the open or the read end the program with DOS's message.
std::string ReadFontFile(const std::string& name);

}  // namespace sluzby
