#pragma once
// PNG decoding with libspng, which reads from memory, checks every chunk and
// reports damage instead of padding. An eXIf chunk's orientation is applied.
#include <string_view>

#include "convert/image_decoder.h"
#include "decoders/decoder_table.h"

namespace convert {

// Throws std::runtime_error with the reason.
DecodedImage DecodePng(std::string_view bytes);

// PNG's row of the decoders' table.
extern const ImageDecoder kPngDecoder;

}  // namespace convert
