#include "convert/tiff_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace convert {
namespace {

template <typename Function>
void Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) throw std::runtime_error(std::string("libtiff has no ") + name);
}

TiffLibrary Load() {
  // Never closed: the process keeps it to its end.
  void* library = dlopen(SCRVIEW_TIFF_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    throw std::runtime_error(std::string("TIFF files need libtiff: ") + dlerror());
  }
  TiffLibrary tiff{};
  Find(library, "TIFFSetErrorHandler", tiff.SetErrorHandler);
  Find(library, "TIFFSetWarningHandler", tiff.SetWarningHandler);
  Find(library, "TIFFOpenOptionsAlloc", tiff.OpenOptionsAlloc);
  Find(library, "TIFFOpenOptionsFree", tiff.OpenOptionsFree);
  Find(library, "TIFFOpenOptionsSetMaxSingleMemAlloc", tiff.OpenOptionsSetMaxSingleMemAlloc);
  Find(library, "TIFFOpenOptionsSetErrorHandlerExtR", tiff.OpenOptionsSetErrorHandlerExtR);
  Find(library, "TIFFOpenOptionsSetWarningHandlerExtR", tiff.OpenOptionsSetWarningHandlerExtR);
  Find(library, "TIFFClientOpenExt", tiff.ClientOpenExt);
  Find(library, "TIFFClose", tiff.Close);
  Find(library, "TIFFGetField", tiff.GetField);
  Find(library, "TIFFGetFieldDefaulted", tiff.GetFieldDefaulted);
  Find(library, "TIFFRGBAImageOK", tiff.RGBAImageOK);
  Find(library, "TIFFRGBAImageBegin", tiff.RGBAImageBegin);
  Find(library, "TIFFRGBAImageGet", tiff.RGBAImageGet);
  Find(library, "TIFFRGBAImageEnd", tiff.RGBAImageEnd);
  // Messages that come without a file's handler go nowhere, never to stderr.
  tiff.SetErrorHandler(nullptr);
  tiff.SetWarningHandler(nullptr);
  return tiff;
}

}  // namespace

const TiffLibrary& Tiff() {
  // Loaded by the first thread that needs it; the others wait for it. A
  // failure is thrown again to each caller.
  static std::string failure;
  static const TiffLibrary* const loaded = [] {
    try {
      static const TiffLibrary library = Load();
      return &library;
    } catch (const std::runtime_error& error) {
      failure = error.what();
      return static_cast<const TiffLibrary*>(nullptr);
    }
  }();
  if (loaded == nullptr) throw std::runtime_error(failure);
  return *loaded;
}

}  // namespace convert
