#include "convert/image_decoder.h"

#include <stdexcept>

#include "convert/bmp_decoder.h"
#include "convert/gif_decoder.h"
#include "convert/image_probe.h"
#include "convert/jpeg_decoder.h"
#include "convert/png_decoder.h"
#include "convert/tga_decoder.h"
#include "convert/tiff_decoder.h"
#include "convert/webp_decoder.h"

namespace convert {

DecodedImage DecodeImage(std::string_view bytes, const std::string& kind, const LeastSize& least) {
  if (bytes.empty()) throw std::runtime_error("empty file");
  switch (SniffFormat(bytes, kind)) {
    case ImageFormat::kJpeg:
      return DecodeJpeg(bytes, least);
    case ImageFormat::kPng:
      return DecodePng(bytes);
    case ImageFormat::kGif:
      return DecodeGif(bytes);
    case ImageFormat::kBmp:
      return DecodeBmp(bytes);
    case ImageFormat::kTga:
      return DecodeTga(bytes);
    case ImageFormat::kTiff:
      return DecodeTiff(bytes);
    case ImageFormat::kWebp:
      return DecodeWebp(bytes);
    case ImageFormat::kUnknown:
      break;
  }
  throw std::runtime_error(
      "not an image that scrconv reads (PNG, JPEG, GIF, BMP, TGA, TIFF or WebP)");
}

}  // namespace convert
