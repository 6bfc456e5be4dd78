#pragma once
// libtiff, opened the first time a TIFF file is decoded: with the libraries
// it brings (zstd, lzma, Lerc, jbig, deflate) it would cost every other run
// of scrconv 2 ms at start.
#include <tiffio.h>

namespace convert {

struct TiffLibrary {
  decltype(&TIFFSetErrorHandler) SetErrorHandler;
  decltype(&TIFFSetWarningHandler) SetWarningHandler;
  decltype(&TIFFOpenOptionsAlloc) OpenOptionsAlloc;
  decltype(&TIFFOpenOptionsFree) OpenOptionsFree;
  decltype(&TIFFOpenOptionsSetMaxSingleMemAlloc) OpenOptionsSetMaxSingleMemAlloc;
  decltype(&TIFFOpenOptionsSetErrorHandlerExtR) OpenOptionsSetErrorHandlerExtR;
  decltype(&TIFFOpenOptionsSetWarningHandlerExtR) OpenOptionsSetWarningHandlerExtR;
  decltype(&TIFFClientOpenExt) ClientOpenExt;
  decltype(&TIFFClose) Close;
  decltype(&TIFFGetField) GetField;
  decltype(&TIFFGetFieldDefaulted) GetFieldDefaulted;
  decltype(&TIFFRGBAImageOK) RGBAImageOK;
  decltype(&TIFFRGBAImageBegin) RGBAImageBegin;
  decltype(&TIFFRGBAImageGet) RGBAImageGet;
  decltype(&TIFFRGBAImageEnd) RGBAImageEnd;
};

// Loaded once, its messages silenced; throws std::runtime_error "TIFF
// files need libtiff: ..." when it cannot be opened.
const TiffLibrary& Tiff();

}  // namespace convert
