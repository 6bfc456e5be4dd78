#pragma once
// WebP decoding with libwebp, straight into the picture's memory; of an
// animation, the first frame on its canvas.
#include <string_view>

#include "convert/image_decoder.h"
#include "decoders/decoder_table.h"

namespace convert {

// Throws std::runtime_error with the reason.
DecodedImage DecodeWebp(std::string_view bytes);

// WebP's row of the decoders' table.
extern const ImageDecoder kWebpDecoder;

}  // namespace convert
