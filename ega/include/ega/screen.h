#pragma once
// The EGA picture's screen: 640 x 350 pixels, each a 4-bit attribute held as
// one bit in each of four planes, 80 bytes a row, the leftmost pixel of a
// byte in its highest bit.
#include <cstddef>

namespace ega {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kPlanes = 4;
inline constexpr int kBytesPerRow = kScreenWidth / 8;
inline constexpr int kPlaneBytes = kBytesPerRow * kScreenHeight;  // 28000
inline constexpr size_t kScreenPixels = static_cast<size_t>(kScreenWidth) * kScreenHeight;

}  // namespace ega
