#pragma once
// Decoding with SDL2_image: PNG, GIF, BMP, TGA, WebP and its other formats.
#include <string>
#include <string_view>

#include "convert/image_decoder.h"

namespace convert {

// Throws std::runtime_error with SDL2_image's reason.
DecodedImage DecodeWithSdlImage(std::string_view bytes, const std::string& kind);

}  // namespace convert
