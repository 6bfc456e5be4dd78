#pragma once
// BMP pictures, read by a small reader of our own: 1, 4, 8, 16, 24 and 32
// bits a pixel, bit-field masks, 4- and 8-bit run-length encoding, rows
// bottom-up or top-down.
#include <string_view>

#include "convert/image_decoder.h"
#include "decoders/decoder_table.h"

namespace convert {

// Throws std::runtime_error with the reason.
DecodedImage DecodeBmp(std::string_view bytes);

// BMP's row of the decoders' table.
extern const ImageDecoder kBmpDecoder;

}  // namespace convert
