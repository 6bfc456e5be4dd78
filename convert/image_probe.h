#pragma once
// What an image file is, read from its first bytes without decoding it: its
// format, its size and its orientation. scrconv describes images by it and
// plans a batch's memory by it before the pixels are decoded.
#include <cstdint>
#include <string>
#include <string_view>

namespace convert {

enum class ImageFormat { kUnknown, kPng, kJpeg, kGif, kBmp, kTga, kTiff, kWebp };

// The format by the signature; TGA, which has none, by `kind` (the file's
// extension, "tga" in any case).
ImageFormat SniffFormat(std::string_view bytes, const std::string& kind);

// "PNG", "JPEG", ...
const char* FormatName(ImageFormat format);

struct ImageHeader {
  ImageFormat format = ImageFormat::kUnknown;
  int64_t width = 0;  // as stored; 0 when the bytes do not tell
  int64_t height = 0;
  int orientation = 1;       // EXIF 1-8
  bool progressive = false;  // a progressive JPEG keeps all its coefficients
  bool indexed = false;      // an indexed PNG is unpacked from its rows
  bool animated = false;     // an animated WebP is laid on canvases of its own
};

// The header of an image whose first bytes (or all) are `bytes`. Never
// throws: what the bytes do not tell stays 0.
ImageHeader ProbeImage(std::string_view bytes, const std::string& kind);

}  // namespace convert
