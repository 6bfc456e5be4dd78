#include "image_probe.h"

#include "decoders/decoder_table.h"

namespace convert {

ImageHeader ProbeImage(std::string_view bytes, const std::string& kind) {
  ImageHeader header;
  header.decoder = FindImageDecoder(bytes, kind);
  if (header.decoder != nullptr) header.decoder->probe(bytes, header);
  return header;
}

}  // namespace convert
