#include "convert/image_decoder.h"

#include <stdexcept>

#include "decoders/decoder_table.h"

namespace convert {

DecodedImage DecodeImage(std::string_view bytes, const std::string& kind, const LeastSize& least) {
  if (bytes.empty()) throw std::runtime_error("empty file");
  const ImageDecoder* decoder = FindImageDecoder(bytes, bytes.size(), kind);
  if (decoder == nullptr) {
    throw std::runtime_error("not an image that scrconv reads (" + ImageFormatNames() + ")");
  }
  return decoder->decode(bytes, least);
}

}  // namespace convert
