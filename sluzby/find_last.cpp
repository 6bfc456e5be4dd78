#include <cmath>
#include <string_view>

#include "platform/rounding.h"
#include "sluzby/string_helpers.h"

namespace sluzby {
namespace {

// The window's length: the first n bytes, or the whole text when n (rounded)
// is below 1 or beyond the text. A count too large for an integer is beyond
// any text, so it means the whole text too rather than ending the program.
size_t WindowLength(size_t text_bytes, float n) {
  constexpr float kIntegerLimit = 2147483520.0f;  // largest float below 2^31
  if (std::isnan(n) || n < -kIntegerLimit || n > kIntegerLimit) return text_bytes;
  const int32_t rounded = platform::RoundHalfEven(n);
  if (rounded < 1 || static_cast<size_t>(rounded) > text_bytes) return text_bytes;
  return static_cast<size_t>(rounded);
}

}  // namespace

float FindLast(const std::string& text, const std::string& pattern, const float& n) {
  const std::string_view window(text.data(), WindowLength(text.size(), n));
  if (window.empty() || pattern.empty()) return 0.0f;
  if (window.find(pattern) == std::string_view::npos) return 0.0f;
  // Binary search over the start: a later start leaves a suffix of the window,
  // so "pattern occurs from mid on" holds up to the last occurrence and not after.
  size_t lo = 1, hi = window.size();
  while (lo != hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (window.substr(mid - 1).find(pattern) != std::string_view::npos) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return static_cast<float>(lo);
}

}  // namespace sluzby
