#pragma once
// GIF decoding with giflib, record by record: the first frame only, laid on
// the logical screen, each size checked before anything is allocated.
#include <string_view>

#include "convert/image_decoder.h"
#include "decoders/decoder_table.h"

namespace convert {

// Throws std::runtime_error with the reason.
DecodedImage DecodeGif(std::string_view bytes);

// GIF's row of the decoders' table.
extern const ImageDecoder kGifDecoder;

}  // namespace convert
