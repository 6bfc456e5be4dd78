/*
 * Picks a decoder's row by letting FindImageFormat choose the format and then comparing addresses,
 * so a row must point at the shared format object, not at a copy of it.
 */
#include "decoders/decoder_table.h"

#include <array>

#include "decoders/bmp.h"
#include "decoders/gif.h"
#include "decoders/jpeg.h"
#include "decoders/png.h"
#include "decoders/tga.h"
#include "decoders/tiff.h"
#include "decoders/webp.h"

namespace convert {
namespace {

// clang-format off
constexpr std::array<const ImageDecoder*, 7> kImageDecoders = {
    &kPngDecoder,
    &kJpegDecoder,
    &kGifDecoder,
    &kBmpDecoder,
    &kTgaDecoder,
    &kTiffDecoder,
    &kWebpDecoder,
};
// clang-format on

}  // namespace

std::span<const ImageDecoder* const> ImageDecoders() { return kImageDecoders; }

const ImageDecoder* FindImageDecoder(std::string_view head, std::optional<uint64_t> length,
                                     std::string_view kind) {
  const ImageFormat* format = FindImageFormat(head, length, kind);
  for (const ImageDecoder* decoder : kImageDecoders) {
    if (decoder->format == format) return decoder;
  }
  return nullptr;
}

// The casts to int count on a size already within the limits; the 0 counts no working memory
// beside the pixels.
DecodingCost DecodesAsStored(const ImageHeader& header, const LeastSize&) {
  return {{static_cast<int>(header.width), static_cast<int>(header.height)}, 0};
}

}  // namespace convert
