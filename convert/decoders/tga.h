#pragma once
// TGA pictures, read by a small reader of our own: colour-mapped, true-colour
// and grey, plain or run-length encoded, in all four origins.
#include <string_view>

#include "convert/image_decoder.h"
#include "decoders/decoder_table.h"

namespace convert {

// Throws std::runtime_error with the reason.
DecodedImage DecodeTga(std::string_view bytes);

// TGA's row of the decoders' table.
extern const ImageDecoder kTgaDecoder;

}  // namespace convert
