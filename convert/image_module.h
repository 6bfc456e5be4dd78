#pragma once
// The decoders of SDL2_image live in a module of their own
// (scrconv-images.so), so that scrconv starts without SDL and its codecs'
// libraries when it converts SCR pictures and JPEG files. It is loaded the
// first time another image is decoded.
#include <cstddef>

#include "convert/image_decoder.h"

namespace convert {

inline constexpr const char* kImageModuleFile = "scrconv-images.so";
inline constexpr const char* kImageEntryName = "scrconv_decode_image";
// Changes whenever DecodedImage or the entry change, so that a module of
// another build is refused instead of misread.
inline constexpr int kImageModuleVersion = 1;

// The entry point: decodes `size` bytes into `image` and returns true, or
// returns false with the reason written to `error` (at most `error_bytes`
// bytes with the closing NUL). `kind` is the file's extension or "".
using ImageEntry = bool (*)(int version, const char* bytes, size_t size, const char* kind,
                            DecodedImage* image, char* error, size_t error_bytes);

}  // namespace convert
