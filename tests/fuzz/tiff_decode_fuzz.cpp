// Any bytes as a TIFF file: libtiff's failures come back as exceptions, and a decoded
// image keeps the promises of decoded_image_check.h. The header probe that
// plans a batch's memory reads the same bytes. Seeded from
// corpus/tiff_decode_fuzz: small files of the format's kinds, and cut ones.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "decoded_image_check.h"
#include "decoders/tiff.h"
#include "image_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  convert::ProbeImage(bytes, bytes.size(), "tiff");
  try {
    scrview_fuzz::CheckDecoded(convert::DecodeTiff(bytes));
  } catch (const std::runtime_error&) {
  }
  return 0;
}
