#pragma once
// The SCR file: a 16-byte palette header, one EGA colour a byte, followed by
// the screen's four planes, plane 0 first.
#include "ega/screen.h"

namespace ega {

inline constexpr int kHeaderBytes = 16;
inline constexpr int kFileBytes = kHeaderBytes + kPlanes * kPlaneBytes;  // 112016

// The palette attribute whose colour stands at header offset i (and, the
// mapping being its own inverse, the header offset of attribute i).
constexpr int HeaderAttribute(int i) { return (i & ~6) | (i & 2) << 1 | (i & 4) >> 1; }

}  // namespace ega
