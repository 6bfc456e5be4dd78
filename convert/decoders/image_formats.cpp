/*
 * Decides a file's format from its first bytes, its length and its kind. FindImageFormat tries the
 * evidence in a fixed order: a signature, then the kind, then a header check. TGA alone has kinds
 * and header evidence in this table, so the last two steps can find nothing but TGA. Callers get
 * pointers to the shared format objects, whose addresses serve as their identity.
 */
#include "convert/decoders/image_formats.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "decoders/tga_header.h"

namespace convert {
namespace {

// A signature's sniff, which the length does not change.
template <bool (*kLooks)(std::string_view)>
bool BySignature(std::string_view head, std::optional<uint64_t>) {
  return kLooks(head);
}

// In lower case, because FormatByKind lowers the kind before it compares.
constexpr std::string_view kTgaKinds[] = {"tga", "targa", "icb", "vda", "vst"};

}  // namespace

bool LooksLikePng(std::string_view bytes) {
  // substr stops at the bytes there are, so a shorter head just compares unequal.
  return bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
}

bool LooksLikeJpeg(std::string_view bytes) {
  // Where char is signed, 0xFF would compare as -1 without the casts.
  return bytes.size() >= 3 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
         static_cast<uint8_t>(bytes[1]) == 0xD8 && static_cast<uint8_t>(bytes[2]) == 0xFF;
}

bool LooksLikeGif(std::string_view bytes) {
  return bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a";
}

bool LooksLikeBmp(std::string_view bytes) { return bytes.substr(0, 2) == "BM"; }

bool LooksLikeTiff(std::string_view bytes) {
  // The lengths are spelled out because the zero byte would otherwise end the literal early.
  return bytes.substr(0, 4) == std::string_view("II*\0", 4) ||
         bytes.substr(0, 4) == std::string_view("MM\0*", 4);
}

bool LooksLikeWebp(std::string_view bytes) {
  // The size is tested first, since substr(8, 4) throws on fewer than 8 bytes.
  return bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP";
}

const ImageFormat kPngFormat = {"PNG", Evidence::kSignature, BySignature<LooksLikePng>, {}};
const ImageFormat kJpegFormat = {"JPEG", Evidence::kSignature, BySignature<LooksLikeJpeg>, {}};
const ImageFormat kGifFormat = {"GIF", Evidence::kSignature, BySignature<LooksLikeGif>, {}};
const ImageFormat kBmpFormat = {"BMP", Evidence::kSignature, BySignature<LooksLikeBmp>, {}};
const ImageFormat kTgaFormat = {"TGA", Evidence::kHeader, LooksLikeTga, kTgaKinds};
const ImageFormat kTiffFormat = {"TIFF", Evidence::kSignature, BySignature<LooksLikeTiff>, {}};
const ImageFormat kWebpFormat = {"WebP", Evidence::kSignature, BySignature<LooksLikeWebp>, {}};

namespace {

constexpr std::array<const ImageFormat*, 7> kImageFormats = {
    &kPngFormat, &kJpegFormat, &kGifFormat, &kBmpFormat, &kTgaFormat, &kTiffFormat, &kWebpFormat,
};

}  // namespace

std::span<const ImageFormat* const> ImageFormats() { return kImageFormats; }

const ImageFormat* FormatBySignature(std::string_view head) {
  for (const ImageFormat* format : kImageFormats) {
    // No length is passed, as BySignature ignores it.
    if (format->evidence == Evidence::kSignature && format->sniff(head, std::nullopt)) {
      return format;
    }
  }
  return nullptr;
}

// The kind is taken at its word, without a look at the bytes; an empty one matches nothing.
const ImageFormat* FormatByKind(std::string_view kind) {
  std::string lower(kind);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const ImageFormat* format : kImageFormats) {
    if (std::find(format->kinds.begin(), format->kinds.end(), lower) != format->kinds.end()) {
      return format;
    }
  }
  return nullptr;
}

const ImageFormat* FormatByHeader(std::string_view head, std::optional<uint64_t> length) {
  for (const ImageFormat* format : kImageFormats) {
    if (format->evidence == Evidence::kHeader && format->sniff(head, length)) return format;
  }
  return nullptr;
}

const ImageFormat* FindImageFormat(std::string_view head, std::optional<uint64_t> length,
                                   std::string_view kind) {
  // A signature outranks the kind, so PNG bytes with the kind "tga" are still read as PNG.
  if (const ImageFormat* format = FormatBySignature(head)) return format;
  if (const ImageFormat* format = FormatByKind(kind)) return format;
  return FormatByHeader(head, length);
}

std::string ImageFormatNames() {
  std::string names;
  for (size_t i = 0; i < kImageFormats.size(); ++i) {
    // Gives "PNG, JPEG, GIF, BMP, TGA, TIFF or WebP".
    if (i > 0) names += i + 1 == kImageFormats.size() ? " or " : ", ";
    names += kImageFormats[i]->name;
  }
  return names;
}

}  // namespace convert
