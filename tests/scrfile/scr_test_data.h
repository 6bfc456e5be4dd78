#pragma once
// SCR files whose every plane byte tells where it came from, so that a swap
// of planes, a shifted chunk or a misplaced header shows up at once.
#include <cstdint>
#include <string>

namespace scrview_test {

// Byte i of plane p: distinct per plane and varying along the plane.
inline uint8_t PlaneByte(int plane, int i) {
  return static_cast<uint8_t>((i * 7 + plane * 64 + i / 5600) & 0xFF);
}

// A complete (or, with `length`, cut or padded) SCR file with the given header.
inline std::string MakeScrFile(const std::string& header, size_t length = 112016) {
  std::string file = header;
  for (int p = 0; p < 4; ++p) {
    for (int i = 0; i < 28000; ++i) file.push_back(static_cast<char>(PlaneByte(p, i)));
  }
  file.resize(length, '\x77');
  return file;
}

// Header bytes 0..15 in file order.
inline std::string CountingHeader() {
  std::string h;
  for (int i = 0; i < 16; ++i) h.push_back(static_cast<char>(i + 40));
  return h;
}

}  // namespace scrview_test
