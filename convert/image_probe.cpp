#include "image_probe.h"

#include "decoders/decoder_table.h"
#include "convert/image_limits.h"

namespace convert {

ImageHeader ProbeImage(std::string_view head, uint64_t file_bytes, const std::string& kind) {
  ImageHeader header;
  header.decoder = FindImageDecoder(head, file_bytes, kind);
  if (header.decoder != nullptr) header.decoder->probe(head, header);
  return header;
}

ImageHeader WorstCase(const ImageHeader& header) {
  ImageHeader worst;
  worst.decoder = header.decoder;
  worst.width = worst.height = 10000;
  static_assert(10000 * 10000 <= kMaxImagePixels && 10000 <= kMaxImageSide);
  worst.orientation = 6;
  worst.progressive = worst.indexed = worst.animated = true;
  return worst;
}

}  // namespace convert
