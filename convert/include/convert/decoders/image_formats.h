#pragma once
// How each image format that the convert library decodes is known without
// decoding it: its name, its signature or header, and the kinds (file
// extensions) that name it. This is the part of each format's row
// (decoder_table.h) that needs no decoder, so that the plugins, which
// decode no other format, can tell what is not an SCR picture (scr_sniff.h).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace convert {

// What a format's sniff goes by.
enum class Evidence {
  kSignature,  // bytes that no file of another format starts with
  kHeader,     // a header that the file's length bears out, as TGA's, which has no
               // signature: a file of another format named for it can have one too
};

struct ImageFormat {
  const char* name;  // as messages name the format: "PNG"
  Evidence evidence;
  // Whether a file whose first bytes (or all) are `head`, `length` bytes
  // long where that is known, is of the format by its content.
  bool (*sniff)(std::string_view head, std::optional<uint64_t> length);
  // The kinds (file extensions, lower case) that name the format where no
  // signature claims the bytes.
  std::span<const std::string_view> kinds;
};

extern const ImageFormat kPngFormat, kJpegFormat, kGifFormat, kBmpFormat, kTgaFormat, kTiffFormat,
    kWebpFormat;

// Every format, in the order that they are sniffed and named.
std::span<const ImageFormat* const> ImageFormats();

// The format whose signature the bytes have; nullptr when none.
const ImageFormat* FormatBySignature(std::string_view head);
// The format that `kind` (an extension, in any case) names; nullptr when none.
const ImageFormat* FormatByKind(std::string_view kind);
// The format whose header the bytes have and the length bears out.
const ImageFormat* FormatByHeader(std::string_view head, std::optional<uint64_t> length);

// The format of a file: by its signature, else by its kind, else by its
// header; nullptr when none claims it.
const ImageFormat* FindImageFormat(std::string_view head, std::optional<uint64_t> length,
                                   std::string_view kind);

// The formats' names as a message lists them: "PNG, JPEG, ... or WebP".
std::string ImageFormatNames();

// The signatures, which the decoders check again.
bool LooksLikePng(std::string_view bytes);
bool LooksLikeJpeg(std::string_view bytes);
bool LooksLikeGif(std::string_view bytes);
bool LooksLikeBmp(std::string_view bytes);
bool LooksLikeTiff(std::string_view bytes);
bool LooksLikeWebp(std::string_view bytes);

}  // namespace convert
