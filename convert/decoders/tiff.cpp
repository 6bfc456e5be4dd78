#include "convert/decoders/tiff.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "convert/decoder_libraries.h"
#include "convert/image_limits.h"
#include "convert/orientation.h"
#include "convert/pixel_rows.h"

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

// The first directory's size and orientation.
void ProbeTiff(std::string_view bytes, ImageHeader& h) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t size = bytes.size();
  h.width = TiffTag(p, size, 256).value_or(0);
  h.height = TiffTag(p, size, 257).value_or(0);
  h.orientation = static_cast<int>(TiffTag(p, size, 274).value_or(1));
  if (h.orientation < 1 || h.orientation > 8) h.orientation = 1;
}

}  // namespace

bool LooksLikeTiff(std::string_view bytes) {
  return bytes.size() >= 4 && (bytes.substr(0, 4) == std::string_view("II*\0", 4) ||
                               bytes.substr(0, 4) == std::string_view("MM\0*", 4));
}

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
    throw std::runtime_error(std::string("a TIFF file of a kind that cannot be read: ") + reason);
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
    .name = "TIFF",
    .sniff = LooksLikeTiff,
    .kinds = {},
    .probe = ProbeTiff,
    .decode = [](std::string_view bytes, const LeastSize&) { return DecodeTiff(bytes); },
    .cost = DecodesAsStored,
};

}  // namespace convert
