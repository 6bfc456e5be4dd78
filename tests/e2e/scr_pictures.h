#pragma once
// Pictures for the end-to-end runs: one colour over the whole screen, so a
// screenshot tells at a glance which picture is up.
#include <cstdint>
#include <string>

namespace scrview_test {

// Every pixel attribute 15, shown in EGA colour `colour` (header offset 15).
inline std::string SolidPicture(uint8_t colour) {
  std::string file(16, '\0');
  file[15] = static_cast<char>(colour);
  file.append(4 * 28000, '\xFF');
  return file;
}

}  // namespace scrview_test
