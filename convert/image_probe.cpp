#include "convert/image_probe.h"

#include "convert/decoders/decoder_table.h"

namespace convert {

ImageHeader ProbeImage(std::string_view head, uint64_t file_bytes, const std::string& kind) {
  ImageHeader header;
  header.decoder = FindImageDecoder(head, file_bytes, kind);
  if (header.decoder != nullptr) header.decoder->probe(head, header);
  return header;
}

}  // namespace convert
