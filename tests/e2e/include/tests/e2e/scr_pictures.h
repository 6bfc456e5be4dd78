#pragma once
// Pictures for the end-to-end runs: one colour over the whole screen, so a
// screenshot tells at a glance which picture is up.
#include <cstdint>
#include <string>

namespace scrview_test {

// Every pixel attribute 15, shown in EGA colour `colour` (header offset 15);
// the other attributes keep the colours of the mode set.
inline std::string SolidPicture(uint8_t colour) {
  const uint8_t header[16] = {0, 1, 4, 5, 2, 3, 20, 7, 56, 57, 60, 61, 58, 59, 62, 63};
  std::string file(std::begin(header), std::end(header));
  file[15] = static_cast<char>(colour);
  file.append(4 * 28000, '\xFF');
  return file;
}

}  // namespace scrview_test
