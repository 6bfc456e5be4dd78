#pragma once
// Decoding JPEG with libjpeg, and PNG, GIF, BMP, TGA, WebP and the other
// formats of SDL2_image through the image module (image_module.h).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace convert {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;      // 0xRRGGBB a pixel, transparent parts over black
  std::vector<uint32_t> palette;  // an indexed file's palette in its order, else empty
  std::vector<uint8_t> indices;   // an indexed file's pixels, else empty
  // The size in the file: larger than width x height when decoded shrunk.
  int file_width = 0;
  int file_height = 0;
};

struct ImageSize {
  int width = 0;
  int height = 0;
};

// The least size that the caller needs of an image of the given size in its
// file. A decoder that can shrink while it decodes (JPEG's) shrinks no
// further; the others decode the full size.
using LeastSize = std::function<ImageSize(ImageSize file_size)>;

// Throws std::runtime_error with the decoder's reason, or "cannot decode: "
// and why when the image module is needed and missing. `kind`, the file's
// extension such as "tga", names the format that has no signature to know
// it by; the others are known by their contents. Without `least` the image
// is decoded at its full size.
DecodedImage DecodeImage(const std::string& bytes, const std::string& kind = "",
                         const LeastSize& least = {});

}  // namespace convert
