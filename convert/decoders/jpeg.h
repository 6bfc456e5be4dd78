#pragma once
// JPEG decoding with libjpeg, shrunk while decoding by its scaled inverse
// DCT: a large photograph costs a fraction of its full decoding.
#include <string_view>

#include "convert/image_decoder.h"
#include "decoders/decoder_table.h"

namespace convert {

// The image at the smallest of the scales 1/8 ... 8/8 that keeps `least` of
// the picture as seen (the full size without it), turned as its EXIF
// orientation says. Throws std::runtime_error with libjpeg's reason for a
// file that is corrupt or ends early, even where an end marker follows.
DecodedImage DecodeJpeg(std::string_view bytes, const LeastSize& least);

// JPEG's row of the decoders' table.
extern const ImageDecoder kJpegDecoder;

}  // namespace convert
