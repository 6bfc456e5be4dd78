#include "convert/image_limits.h"

#include <stdexcept>
#include <string>

namespace convert {

void CheckImageSize(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) throw std::runtime_error("the image has no pixels");
  const std::string size =
      "image is " + std::to_string(width) + " \u00d7 " + std::to_string(height) + " pixels";
  if (width > kMaxImageSide || height > kMaxImageSide) {
    throw std::runtime_error(size + ", more than the limit of " + std::to_string(kMaxImageSide) +
                             " pixels a side");
  }
  if (width * height > kMaxImagePixels) {
    throw std::runtime_error(size + ", more than the limit of " +
                             std::to_string(kMaxImagePixels / 1'000'000) + " megapixels");
  }
}

}  // namespace convert
