#include "pixel_rows.h"

#include <cstring>

#include "ega/screen.h"

namespace convert {

void RgbaBytesToRgb(std::vector<uint32_t>& pixels) {
  for (uint32_t& pixel : pixels) {
    uint8_t rgba[4];
    std::memcpy(rgba, &pixel, sizeof rgba);
    pixel = OverBlack(rgba[0], rgba[1], rgba[2], rgba[3]);
  }
}

void StartImage(DecodedImage& image, int width, int height) {
  image.width = image.file_width = width;
  image.height = image.file_height = height;
  image.rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

bool KeepsIndices(const DecodedImage& image) {
  return image.width == ega::kScreenWidth && image.height == ega::kScreenHeight;
}

}  // namespace convert
