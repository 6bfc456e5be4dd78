#pragma once
// What an image file is, read from its first bytes without decoding it: its
// format, its size and its orientation. scrconv describes images by it and
// plans a batch's memory by it before the pixels are decoded.
#include <cstdint>
#include <string>
#include <string_view>

namespace convert {

struct ImageDecoder;  // the format's row (decoders/decoder_table.h)

struct ImageHeader {
  const ImageDecoder* decoder = nullptr;  // none for a format that is not known
  int64_t width = 0;                      // as stored; 0 when the bytes do not tell
  int64_t height = 0;
  int orientation = 1;  // EXIF 1-8
  // What the formats' memory estimates read. Where the bytes do not tell
  // the size, the estimate is of the largest picture within the limits
  // with each of these at its costliest (WorstCase).
  bool progressive = false;  // a progressive JPEG keeps all its coefficients
  bool indexed = false;      // an indexed PNG is unpacked from its rows
  bool animated = false;     // an animated WebP's first frame is decoded on its own
  bool lossy = false;        // a lossy WebP is decoded a few rows at a time
  // The samples a pixel as stored (a JPEG's components, a TIFF's); 0 when
  // the bytes do not tell.
  uint32_t samples = 0;
  // What a decoder keeps of the chunks before the pixels (a PNG's text and
  // profiles), at most; the costliest where the bytes do not tell.
  uint64_t metadata_bytes = UINT64_MAX;
};

// The header of the largest picture within the limits, turned, with each
// flag at its costliest: what a file whose header does not tell its size
// may cost when decoded.
ImageHeader WorstCase(const ImageHeader& header);

// The header of an image file of `file_bytes` bytes whose first bytes (or
// all) are `head`; `kind`, the file's extension, names a format that has no
// signature. Never throws: what the bytes do not tell stays 0.
ImageHeader ProbeImage(std::string_view head, uint64_t file_bytes, const std::string& kind);

}  // namespace convert
