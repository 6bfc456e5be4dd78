#pragma once
// Reals are single precision; turning one into an integer rounds to the
// nearest integer, ties to the even one (as the system's language does).
#include <cmath>
#include <cstdint>

#include "platform/errors.h"

namespace platform {

// Nearest integer, ties to even. Values outside int32 are refused.
inline int32_t RoundHalfEven(float value) {
  const float r = std::nearbyint(value);  // default rounding mode: to nearest, ties to even
  if (!(r >= -2147483648.0f && r < 2147483648.0f)) IllegalFunctionCall();
  return static_cast<int32_t>(r);
}

}  // namespace platform
