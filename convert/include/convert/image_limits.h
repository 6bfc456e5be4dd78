#pragma once
// The largest image that scrconv decodes. Every decoder checks the size in
// the file's header against it before it allocates anything for the pixels,
// so that a few bytes that claim a huge picture cost nothing.
#include <cstdint>

namespace convert {

inline constexpr int64_t kMaxImagePixels = 100'000'000;
inline constexpr int64_t kMaxImageSide = 32768;

// Whether an image of this size is larger than the limits.
constexpr bool ExceedsImageLimits(int64_t width, int64_t height) {
  return width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels;
}

// Throws std::runtime_error "image is W × H pixels, more than the limit of
// ..." for an image over the limits, "the image has no pixels" for an empty one.
void CheckImageSize(int64_t width, int64_t height);

}  // namespace convert
