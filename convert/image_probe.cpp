#include "convert/image_probe.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "convert/decoder_libraries.h"
#include "convert/decoders/bmp.h"
#include "convert/decoders/jpeg.h"
#include "convert/decoders/tiff.h"
#include "convert/decoders/webp.h"
#include "convert/orientation.h"

namespace convert {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

uint32_t Big32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}
uint32_t Big16(const uint8_t* p) { return static_cast<uint32_t>(p[0] << 8 | p[1]); }
uint32_t Little16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t Little32(const uint8_t* p) { return Little16(p) | Little16(p + 2) << 16; }

void ProbePng(const uint8_t* p, size_t size, ImageHeader& h) {
  if (size < 24) return;
  h.width = Big32(p + 16), h.height = Big32(p + 20);
  h.indexed = size > 25 && p[25] == 3;
  // eXIf before the pixels, as scrconv's decoder reads it.
  for (size_t at = 8; at + 8 <= size;) {
    const uint64_t length = Big32(p + at);
    const std::string_view type(reinterpret_cast<const char*>(p + at + 4), 4);
    if (type == "IDAT" || type == "IEND") return;
    if (type == "eXIf" && at + 8 + length <= size) {
      h.orientation = ExifOrientation(p + at + 8, length);
      return;
    }
    at += 12 + length;
  }
}

// Markers up to the frame header, with the EXIF orientation of APP1.
void ProbeJpeg(const uint8_t* p, size_t size, ImageHeader& h) {
  for (size_t at = 2; at + 4 <= size;) {
    if (p[at] != 0xFF) return;
    const uint8_t marker = p[at + 1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    const size_t length = Big16(p + at + 2);
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && at + 9 <= size) {
      h.height = Big16(p + at + 5), h.width = Big16(p + at + 7);
      h.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
      return;
    }
    if (marker == 0xE1 && length >= 8 && at + 2 + length <= size &&
        std::string_view(reinterpret_cast<const char*>(p + at + 4), 6) ==
            std::string_view("Exif\0\0", 6)) {
      h.orientation = ExifOrientation(p + at + 10, length - 8);
    }
    if (marker == 0xDA || marker == 0xD9) return;
    at += 2 + length;
  }
}

// The logical screen, grown to the first frame where that lies outside it,
// as the decoder lays the frame.
void ProbeGif(const uint8_t* p, size_t size, ImageHeader& h) {
  if (size < 13) return;
  h.width = Little16(p + 6), h.height = Little16(p + 8);
  size_t at = 13 + ((p[10] & 0x80) ? 3u << ((p[10] & 7) + 1) : 0);
  while (at < size) {
    if (p[at] == 0x21 && at + 2 < size) {  // an extension: its sub-blocks
      at += 2;
      while (at < size && p[at] != 0) at += 1 + p[at];
      ++at;
    } else if (p[at] == 0x2C && at + 9 <= size) {
      h.width = std::max<int64_t>(h.width, int64_t{Little16(p + at + 1)} + Little16(p + at + 5));
      h.height = std::max<int64_t>(h.height, int64_t{Little16(p + at + 3)} + Little16(p + at + 7));
      return;
    } else {
      return;
    }
  }
}

}  // namespace

ImageFormat SniffFormat(std::string_view bytes, const std::string& kind) {
  if (bytes.substr(0, 8) == kPngSignature) return ImageFormat::kPng;
  if (LooksLikeJpeg(std::string(bytes.substr(0, 3)))) return ImageFormat::kJpeg;
  if (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a") return ImageFormat::kGif;
  if (LooksLikeBmp(bytes)) return ImageFormat::kBmp;
  if (LooksLikeTiff(bytes)) return ImageFormat::kTiff;
  if (LooksLikeWebp(bytes)) return ImageFormat::kWebp;
  std::string lower = kind;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "tga" || lower == "targa" || lower == "icb" || lower == "vda" || lower == "vst") {
    return ImageFormat::kTga;
  }
  return ImageFormat::kUnknown;
}

const char* FormatName(ImageFormat format) {
  switch (format) {
    case ImageFormat::kPng:
      return "PNG";
    case ImageFormat::kJpeg:
      return "JPEG";
    case ImageFormat::kGif:
      return "GIF";
    case ImageFormat::kBmp:
      return "BMP";
    case ImageFormat::kTga:
      return "TGA";
    case ImageFormat::kTiff:
      return "TIFF";
    case ImageFormat::kWebp:
      return "WebP";
    case ImageFormat::kUnknown:
      break;
  }
  return "unknown";
}

ImageHeader ProbeImage(std::string_view bytes, const std::string& kind) {
  ImageHeader h;
  h.format = SniffFormat(bytes, kind);
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t size = bytes.size();
  switch (h.format) {
    case ImageFormat::kPng:
      ProbePng(p, size, h);
      break;
    case ImageFormat::kJpeg:
      ProbeJpeg(p, size, h);
      break;
    case ImageFormat::kGif:
      ProbeGif(p, size, h);
      break;
    case ImageFormat::kBmp:
      if (size >= 26 && Little32(p + 14) == 12) {
        h.width = Little16(p + 18), h.height = Little16(p + 20);
      } else if (size >= 26) {
        h.width = static_cast<int32_t>(Little32(p + 18));
        const int64_t height = static_cast<int32_t>(Little32(p + 22));
        h.height = height < 0 ? -height : height;
      }
      break;
    case ImageFormat::kTga:
      if (size >= 18) h.width = Little16(p + 12), h.height = Little16(p + 14);
      break;
    case ImageFormat::kTiff:
      h.width = TiffTag(p, size, 256).value_or(0);
      h.height = TiffTag(p, size, 257).value_or(0);
      h.orientation = static_cast<int>(TiffTag(p, size, 274).value_or(1));
      if (h.orientation < 1 || h.orientation > 8) h.orientation = 1;
      break;
    case ImageFormat::kWebp: {
      WebPBitstreamFeatures features;
      try {
        if (Webp().WebPGetFeaturesInternal(p, size, &features, WEBP_DECODER_ABI_VERSION) ==
            VP8_STATUS_OK) {
          h.width = features.width, h.height = features.height;
          h.animated = features.has_animation != 0;
        }
      } catch (const std::runtime_error&) {
      }
      break;
    }
    case ImageFormat::kUnknown:
      break;
  }
  return h;
}

}  // namespace convert
