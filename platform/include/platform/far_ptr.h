#pragma once
// Segment:offset addresses of the real-mode memory.
#include <cstdint>

namespace platform {

// A real-mode address.
struct FarPtr {
  uint16_t segment = 0;
  uint16_t offset = 0;

  constexpr uint32_t Linear() const { return (uint32_t{segment} << 4) + offset; }
  friend constexpr bool operator==(const FarPtr&, const FarPtr&) = default;
};

}  // namespace platform
