#include "convert/image_decoder.h"

#include <stdexcept>

#include "convert/decoders/bmp.h"
#include "convert/decoders/gif.h"
#include "convert/decoders/jpeg.h"
#include "convert/decoders/png.h"
#include "convert/decoders/tga.h"
#include "convert/decoders/tiff.h"
#include "convert/decoders/webp.h"
#include "convert/image_probe.h"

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
