#pragma once
// The resampler's kernels (resample.h), for the code that stands in for it:
// Catmull-Rom enlarges, Mitchell (B = C = 1/3) keeps or shrinks; both reach
// two pixels either side.
#include <cmath>

namespace convert {

inline float CatmullRom(float x) {
  x = std::fabs(x);
  if (x < 1.0f) return 1 - x * x * (2.5f - 1.5f * x);
  if (x < 2.0f) return 2 - x * (4 + x * (0.5f * x - 2.5f));
  return 0.0f;
}

inline float Mitchell(float x) {
  x = std::fabs(x);
  if (x < 1.0f) return (16 + x * x * (21 * x - 36)) / 18;
  if (x < 2.0f) return (32 + x * (-60 + x * (36 - 7 * x))) / 18;
  return 0.0f;
}

}  // namespace convert
