#pragma once
// Fields of a file's first bytes for the header probes, which check the
// bytes' length themselves before they read one.
#include <cstdint>

namespace convert {

inline uint32_t Big16(const uint8_t* p) { return static_cast<uint32_t>(p[0] << 8 | p[1]); }
inline uint32_t Big32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}
inline uint32_t Little16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
inline uint32_t Little32(const uint8_t* p) { return Little16(p) | Little16(p + 2) << 16; }

}  // namespace convert
