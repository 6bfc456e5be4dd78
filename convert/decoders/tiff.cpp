#include "decoders/tiff.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "convert/image_limits.h"
#include "decoder_libraries.h"
#include "orientation.h"
#include "pixel_rows.h"

namespace convert {
namespace {

// The largest single allocation that libtiff makes for a strip or a tile.
constexpr tmsize_t kMaxAllocation = 256 << 20;

struct Source {
  std::string_view bytes;
  toff_t at = 0;
  std::string error;  // libtiff's first error
};

tmsize_t Read(thandle_t handle, void* out, tmsize_t wanted) {
  auto* source = static_cast<Source*>(handle);
  if (wanted < 0 || source->at >= source->bytes.size()) return 0;
  const size_t n =
      std::min(static_cast<size_t>(wanted), static_cast<size_t>(source->bytes.size() - source->at));
  std::memcpy(out, source->bytes.data() + source->at, n);
  source->at += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t Write(thandle_t, void*, tmsize_t) { return 0; }

toff_t Seek(thandle_t handle, toff_t offset, int whence) {
  auto* source = static_cast<Source*>(handle);
  const toff_t base = whence == SEEK_CUR   ? source->at
                      : whence == SEEK_END ? source->bytes.size()
                                           : 0;
  if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
  source->at = base + offset;
  return source->at;
}

int Close(thandle_t) { return 0; }
toff_t Size(thandle_t handle) { return static_cast<Source*>(handle)->bytes.size(); }
// The bytes as libtiff sees a file that it maps: strips and tiles are read
// from them in place, and one that claims bytes past the end is cut there
// rather than refused, as for a file on disk.
int Map(thandle_t handle, void** base, toff_t* size) {
  auto* source = static_cast<Source*>(handle);
  *base = const_cast<char*>(source->bytes.data());
  *size = source->bytes.size();
  return 1;
}
void Unmap(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char*, const char* format, va_list args) {
  auto* source = static_cast<Source*>(user);
  if (source->error.empty()) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    source->error = text;
  }
  return 1;
}

// Warnings (unknown tags and the like) change nothing that scrconv shows.
int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct OptionsFree {
  void operator()(TIFFOpenOptions* options) const { Tiff().TIFFOpenOptionsFree(options); }
};
struct TiffClose {
  void operator()(TIFF* tif) const { Tiff().TIFFClose(tif); }
};

[[noreturn]] void Refuse(const Source& source, const char* fallback) {
  throw std::runtime_error("corrupt TIFF file: " +
                           (source.error.empty() ? std::string(fallback) : source.error));
}

// The first directory's size, orientation and samples a pixel.
void ProbeTiff(std::string_view bytes, ImageHeader& h) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t size = bytes.size();
  h.width = TiffTag(p, size, 256).value_or(0);
  h.height = TiffTag(p, size, 257).value_or(0);
  h.samples = TiffTag(p, size, 277).value_or(0);
  h.orientation = static_cast<int>(TiffTag(p, size, 274).value_or(1));
  if (h.orientation < 1 || h.orientation > 8) h.orientation = 1;
}

// What a picture is made of, as a message names it: "CMYK, 4 samples of 16 bits a pixel".
std::string KindOf(TIFF* tif) {
  const TiffLibrary& lib = Tiff();
  uint16_t photometric = 0, samples = 1, bits = 1;
  const bool known = lib.TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) != 0;
  lib.TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  lib.TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  std::string kind;
  switch (known ? photometric : 0xFFFF) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
      kind = "grey";
      break;
    case PHOTOMETRIC_RGB:
      kind = "RGB";
      break;
    case PHOTOMETRIC_PALETTE:
      kind = "colour-mapped";
      break;
    case PHOTOMETRIC_SEPARATED:
      kind = "CMYK";
      break;
    case PHOTOMETRIC_YCBCR:
      kind = "YCbCr";
      break;
    case PHOTOMETRIC_CIELAB:
      kind = "CIE L*a*b*";
      break;
    case 0xFFFF:
      kind = "no photometric interpretation";
      break;
    default:
      kind = "photometric interpretation " + std::to_string(photometric);
  }
  return kind + ", " + std::to_string(samples) + (samples == 1 ? " sample" : " samples") + " of " +
         std::to_string(bits) + " bits a pixel";
}

// libtiff decodes a strip or a tile at a time into a buffer of its own, of
// up to its limit of one allocation: at most the whole picture's samples,
// of up to two bytes each (four samples where the header does not say).
DecodingCost TiffCost(const ImageHeader& header, const LeastSize& least) {
  DecodingCost cost = DecodesAsStored(header, least);
  const uint64_t samples = header.samples > 0 ? header.samples : 4;
  cost.working_bytes = std::min<uint64_t>(
      static_cast<uint64_t>(header.width * header.height) * samples * 2, kMaxAllocation);
  return cost;
}

}  // namespace

DecodedImage DecodeTiff(std::string_view bytes) {
  const TiffLibrary& lib = Tiff();
  Source source{bytes, 0, {}};
  std::unique_ptr<TIFFOpenOptions, OptionsFree> options(lib.TIFFOpenOptionsAlloc());
  lib.TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxAllocation);
  lib.TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, &source);
  lib.TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, &source);
  std::unique_ptr<TIFF, TiffClose> tif(lib.TIFFClientOpenExt(
      "TIFF", "r", &source, Read, Write, Seek, Close, Size, Map, Unmap, options.get()));
  if (!tif) Refuse(source, "not a TIFF file");
  uint32_t width = 0, height = 0;
  uint16_t orientation = ORIENTATION_TOPLEFT;
  if (!lib.TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) ||
      !lib.TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height)) {
    Refuse(source, "no picture size");
  }
  lib.TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &orientation);
  CheckImageSize(width, height);
  char reason[1024] = {};
  TIFFRGBAImage rgba{};
  if (!lib.TIFFRGBAImageOK(tif.get(), reason) ||
      !lib.TIFFRGBAImageBegin(&rgba, tif.get(), 1, reason)) {
    // libtiff's reason names the field it cannot take, or only says that it
    // cannot: then the picture's kind says what.
    const bool named = std::strcmp(reason, "Sorry, can not handle image") != 0 && reason[0] != 0;
    throw std::runtime_error("a TIFF file of a kind that cannot be read: " +
                             (named ? std::string(reason) : KindOf(tif.get())));
  }
  // The rows as stored; the orientation is applied below, all eight kinds alike.
  rgba.orientation = ORIENTATION_TOPLEFT;
  rgba.req_orientation = ORIENTATION_TOPLEFT;
  DecodedImage image;
  StartImage(image, static_cast<int>(width), static_cast<int>(height));
  const int got = lib.TIFFRGBAImageGet(&rgba, image.rgb.data(), width, height);
  lib.TIFFRGBAImageEnd(&rgba);
  // Some of libtiff's errors are only reports: what counts is whether it read.
  if (!got) Refuse(source, "the picture cannot be read");
  // ABGR words, alpha already multiplied in: over black is the colour itself.
  for (uint32_t& p : image.rgb) p = TIFFGetR(p) << 16 | TIFFGetG(p) << 8 | TIFFGetB(p);
  ApplyOrientation(image, orientation >= 1 && orientation <= 8 ? orientation : 1);
  return image;
}

const ImageDecoder kTiffDecoder = {
    .format = &kTiffFormat,
    .probe = ProbeTiff,
    .decode = [](std::string_view bytes, const LeastSize&) { return DecodeTiff(bytes); },
    .cost = TiffCost,
};

}  // namespace convert
