#pragma once
// JPEG decoding with libjpeg, shrunk while decoding by its scaled inverse
// DCT: a large photograph costs a fraction of its full decoding.
#include <optional>
#include <string>

#include "convert/image_decoder.h"

namespace convert {

bool LooksLikeJpeg(const std::string& bytes);

// The image at the smallest of the scales 1/8 ... 8/8 that keeps `least`
// (the full size without it). Empty for a colour space this decoder does not
// know, left to SDL2_image. Throws std::runtime_error with libjpeg's reason
// for a file that is corrupt or ends early.
std::optional<DecodedImage> DecodeJpeg(const std::string& bytes, const LeastSize& least);

}  // namespace convert
