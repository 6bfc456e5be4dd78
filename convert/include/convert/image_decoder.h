#pragma once
// Decoding the images that scrconv takes, with decoders made for files from
// anywhere: JPEG with libjpeg, PNG with libspng, GIF with giflib, WebP with
// libwebp, TIFF with libtiff, BMP and TGA with small readers of our own, each
// a row of decoders/decoder_table.h. Every one refuses an image over the
// limits (image_limits.h) before it allocates its pixels, and a file that is
// corrupt or ends early.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace convert {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB a pixel, transparent parts over black
  // An indexed picture of 640 x 350: its palette in the file's order and its
  // pixels, so that it can become an SCR picture exactly; else empty.
  std::vector<uint32_t> palette;
  std::vector<uint8_t> indices;
  // The size in the file, turned as shown: larger than width x height when
  // decoded shrunk.
  int file_width = 0;
  int file_height = 0;
  int orientation = 1;  // the EXIF orientation applied (1-8)
};

struct ImageSize {
  int width = 0;
  int height = 0;
};

// The least size that the caller needs of an image of the given size in its
// file. A decoder that can shrink while it decodes (JPEG's) shrinks no
// further; the others decode the full size.
using LeastSize = std::function<ImageSize(ImageSize file_size)>;

// Throws std::runtime_error with the reason. The format is known by the
// bytes' signature, else by `kind`, the file's extension such as "tga", else
// by a header that the length bears out (decoders/image_formats.h). Without
// `least` the image is decoded at its full size.
DecodedImage DecodeImage(std::string_view bytes, const std::string& kind = "",
                         const LeastSize& least = {});

}  // namespace convert
