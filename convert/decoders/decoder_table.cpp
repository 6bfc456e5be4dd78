#include "decoders/decoder_table.h"

#include <algorithm>
#include <array>
#include <cctype>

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

const ImageDecoder* FindImageDecoder(std::string_view bytes, const std::string& kind) {
  for (const ImageDecoder* decoder : kImageDecoders) {
    if (decoder->sniff != nullptr && decoder->sniff(bytes)) return decoder;
  }
  std::string lower = kind;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const ImageDecoder* decoder : kImageDecoders) {
    if (std::find(decoder->kinds.begin(), decoder->kinds.end(), lower) != decoder->kinds.end()) {
      return decoder;
    }
  }
  return nullptr;
}

std::string ImageFormatNames() {
  std::string names;
  for (size_t i = 0; i < kImageDecoders.size(); ++i) {
    if (i > 0) names += i + 1 == kImageDecoders.size() ? " or " : ", ";
    names += kImageDecoders[i]->name;
  }
  return names;
}

DecodingCost DecodesAsStored(const ImageHeader& header, const LeastSize&) {
  return {{static_cast<int>(header.width), static_cast<int>(header.height)}, 0};
}

}  // namespace convert
