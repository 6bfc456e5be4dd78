#pragma once
// TIFF decoding with libtiff from memory, with its allocation limit, its
// messages caught, and the first picture's orientation applied.
#include <string_view>

#include "convert/image_decoder.h"
#include "decoders/decoder_table.h"

namespace convert {

// Throws std::runtime_error with libtiff's reason.
DecodedImage DecodeTiff(std::string_view bytes);

// TIFF's row of the decoders' table.
extern const ImageDecoder kTiffDecoder;

}  // namespace convert
