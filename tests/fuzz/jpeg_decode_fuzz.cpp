// Any bytes as a JPEG file, decoded shrunk for the screen as scrconv decodes
// a photograph: libjpeg's failures come back as exceptions, never as an exit,
// and a decoded image has the size it claims, within its file's size, turned
// as its EXIF orientation says. The header probe reads the same bytes.
// Seeded from corpus/jpeg_decode_fuzz: small files in each colour space,
// progressive and cut short.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "convert/image_to_scr.h"
#include "decoded_image_check.h"
#include "decoders/jpeg.h"
#include "image_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!convert::LooksLikeJpeg(bytes)) return 0;
  convert::ProbeImage(bytes, bytes.size(), "jpg");
  std::optional<convert::DecodedImage> image;
  try {
    image = convert::DecodeJpeg(bytes, convert::LeastSizeForScreen);
  } catch (const std::runtime_error&) {
    return 0;
  }
  if (image->width < 1 || image->height < 1 || image->width > image->file_width ||
      image->height > image->file_height ||
      image->rgb.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height)) {
    std::abort();
  }
  for (const uint32_t rgb : image->rgb) {
    if (rgb > 0xFFFFFF) std::abort();
  }
  scrview_fuzz::CheckDecoded(*image);
  return 0;
}
