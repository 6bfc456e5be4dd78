#pragma once
// The one table of the image formats that the convert library decodes, one
// row a format. Each format's own file in this folder gives its row: its
// name, its sniff, its header probe, its decode and its memory estimate. The
// rest of the library walks the rows: a new format is a new file and a row.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "convert/image_decoder.h"
#include "image_probe.h"

namespace convert {

// What decoding an image of a header takes: the pixels that it decodes to
// (fewer than stored where the decoder shrinks while it decodes) and the
// memory that the decoder needs besides them, in bytes.
struct DecodingCost {
  ImageSize decoded;
  uint64_t working_bytes = 0;
};

struct ImageDecoder {
  const char* name;  // as messages name the format: "PNG"
  // Whether the bytes have the format's signature; nullptr for a format
  // that has none.
  bool (*sniff)(std::string_view bytes);
  // The kinds (file extensions, lower case) that name the format where no
  // signature claims the bytes.
  std::span<const std::string_view> kinds;
  // Fills in what the first bytes (or all) tell of the picture: its size,
  // its orientation and what its cost reads. Never throws.
  void (*probe)(std::string_view bytes, ImageHeader& header);
  // Throws std::runtime_error with the reason.
  DecodedImage (*decode)(std::string_view bytes, const LeastSize& least);
  // Of an image whose size is within the limits.
  DecodingCost (*cost)(const ImageHeader& header, const LeastSize& least);
};

// Every row, in the order that they are sniffed and named.
std::span<const ImageDecoder* const> ImageDecoders();

// The row whose signature the bytes have, else the one that `kind` (in any
// case) names; nullptr when none does.
const ImageDecoder* FindImageDecoder(std::string_view bytes, const std::string& kind);

// The formats' names as a message lists them: "PNG, JPEG, ... or WebP".
std::string ImageFormatNames();

// The cost of a decoder that decodes every stored pixel and needs little
// memory besides.
DecodingCost DecodesAsStored(const ImageHeader& header, const LeastSize& least);

}  // namespace convert
