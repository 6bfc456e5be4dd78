#pragma once
// The one table of the image formats that the convert library decodes, one
// row a format. Each format's own file in this folder gives its row: its
// format (image_formats.h: its name, its sniff and the kinds that name it),
// its header probe, its decode and its memory estimate. The rest of the
// library walks the rows: a new format is a new file and a row.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "convert/decoders/image_formats.h"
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
  const ImageFormat* format;
  // Fills in what the first bytes (or all) tell of the picture: its size,
  // its orientation and what its cost reads. Never throws.
  void (*probe)(std::string_view bytes, ImageHeader& header);
  // Throws std::runtime_error with the reason.
  DecodedImage (*decode)(std::string_view bytes, const LeastSize& least);
  // Of an image whose size is within the limits.
  DecodingCost (*cost)(const ImageHeader& header, const LeastSize& least);
};

// Every row, in the order of ImageFormats().
std::span<const ImageDecoder* const> ImageDecoders();

// The row of the format that FindImageFormat finds for a file whose first
// bytes (or all) are `head`; nullptr when none.
const ImageDecoder* FindImageDecoder(std::string_view head, std::optional<uint64_t> length,
                                     std::string_view kind);

// The cost of a decoder that decodes every stored pixel and needs little
// memory besides.
DecodingCost DecodesAsStored(const ImageHeader& header, const LeastSize& least);

}  // namespace convert
