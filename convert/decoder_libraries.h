#pragma once
// The decoders' libraries other than libjpeg, opened the first time a file
// of their format is read: an SCR picture or a JPEG photograph starts
// without them (libtiff alone, with the libraries it brings, would cost
// every run 2 ms at start). Each is a table of the functions the decoder
// calls, under their own names. The browser build links them in instead.
#include <gif_lib.h>
#include <spng.h>
#include <tiffio.h>
#include <webp/decode.h>
#include <webp/demux.h>

// clang-format off
#define SCRVIEW_SPNG_FUNCTIONS(X) \
  X(spng_ctx_new) \
  X(spng_ctx_free) \
  X(spng_set_crc_action) \
  X(spng_set_chunk_limits) \
  X(spng_set_option) \
  X(spng_set_png_buffer) \
  X(spng_get_ihdr) \
  X(spng_get_exif) \
  X(spng_get_plte) \
  X(spng_get_trns) \
  X(spng_get_unknown_chunks) \
  X(spng_decoded_image_size) \
  X(spng_decode_image) \
  X(spng_decode_chunks) \
  X(spng_strerror)
#define SCRVIEW_GIF_FUNCTIONS(X) \
  X(DGifOpen) \
  X(DGifCloseFile) \
  X(DGifGetRecordType) \
  X(DGifGetExtension) \
  X(DGifGetExtensionNext) \
  X(DGifGetImageDesc) \
  X(DGifGetLine) \
  X(DGifGetCode) \
  X(DGifGetCodeNext) \
  X(GifErrorString)
#define SCRVIEW_WEBP_FUNCTIONS(X) \
  X(WebPGetFeaturesInternal) \
  X(WebPInitDecoderConfigInternal) \
  X(WebPDecode) \
  X(WebPFreeDecBuffer)
#define SCRVIEW_WEBPDEMUX_FUNCTIONS(X) \
  X(WebPDemuxInternal) \
  X(WebPDemuxGetFrame) \
  X(WebPDemuxReleaseIterator) \
  X(WebPDemuxDelete)
#define SCRVIEW_TIFF_FUNCTIONS(X) \
  X(TIFFSetErrorHandler) \
  X(TIFFSetWarningHandler) \
  X(TIFFOpenOptionsAlloc) \
  X(TIFFOpenOptionsFree) \
  X(TIFFOpenOptionsSetMaxSingleMemAlloc) \
  X(TIFFOpenOptionsSetErrorHandlerExtR) \
  X(TIFFOpenOptionsSetWarningHandlerExtR) \
  X(TIFFClientOpenExt) \
  X(TIFFClose) \
  X(TIFFGetField) \
  X(TIFFGetFieldDefaulted) \
  X(TIFFRGBAImageOK) \
  X(TIFFRGBAImageBegin) \
  X(TIFFRGBAImageGet) \
  X(TIFFRGBAImageEnd)
// clang-format on

#define SCRVIEW_LIBRARY_FUNCTION(name) decltype(&::name) name = nullptr;

namespace convert {

struct SpngLibrary {
  SCRVIEW_SPNG_FUNCTIONS(SCRVIEW_LIBRARY_FUNCTION)
};
struct GifLibrary {
  SCRVIEW_GIF_FUNCTIONS(SCRVIEW_LIBRARY_FUNCTION)
};
struct WebpLibrary {
  SCRVIEW_WEBP_FUNCTIONS(SCRVIEW_LIBRARY_FUNCTION)
  SCRVIEW_WEBPDEMUX_FUNCTIONS(SCRVIEW_LIBRARY_FUNCTION)
};
struct TiffLibrary {
  SCRVIEW_TIFF_FUNCTIONS(SCRVIEW_LIBRARY_FUNCTION)
};

// Each opened once, by the first thread that needs it; throws
// std::runtime_error "PNG files need libspng.so.0: ..." when it cannot be.
const SpngLibrary& Spng();
const GifLibrary& Gif();
const WebpLibrary& Webp();
const TiffLibrary& Tiff();  // its messages without a file's handler silenced

}  // namespace convert
