#include "decoder_libraries.h"

#ifdef __EMSCRIPTEN__

// The browser build opens no library: the page's decoders link them all in,
// and each table holds the functions themselves.
namespace convert {

#define SCRVIEW_LINK(name) library.name = &::name;

const SpngLibrary& Spng() {
  static const SpngLibrary linked = [] {
    SpngLibrary library;
    SCRVIEW_SPNG_FUNCTIONS(SCRVIEW_LINK)
    return library;
  }();
  return linked;
}

const GifLibrary& Gif() {
  static const GifLibrary linked = [] {
    GifLibrary library;
    SCRVIEW_GIF_FUNCTIONS(SCRVIEW_LINK)
    return library;
  }();
  return linked;
}

const WebpLibrary& Webp() {
  static const WebpLibrary linked = [] {
    WebpLibrary library;
    SCRVIEW_WEBP_FUNCTIONS(SCRVIEW_LINK)
    SCRVIEW_WEBPDEMUX_FUNCTIONS(SCRVIEW_LINK)
    return library;
  }();
  return linked;
}

const TiffLibrary& Tiff() {
  static const TiffLibrary linked = [] {
    TiffLibrary library;
    SCRVIEW_TIFF_FUNCTIONS(SCRVIEW_LINK)
    // As where it is opened: messages without a file's handler go nowhere.
    library.TIFFSetErrorHandler(nullptr);
    library.TIFFSetWarningHandler(nullptr);
    return library;
  }();
  return linked;
}

}  // namespace convert

#else

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace convert {
namespace {

// Never closed: the process keeps them to its end.
void* Open(const char* soname, const char* format) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    throw std::runtime_error(std::string(format) + " files need " + soname + ": " + dlerror());
  }
  return library;
}

template <typename Function>
void Find(void* library, const char* soname, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) throw std::runtime_error(std::string(soname) + " has no " + name);
}

// The table that `load` fills, made once; a failure is thrown again to
// every caller.
template <typename Library, typename Load>
const Library& Loaded(Load load) {
  static std::string failure;
  static const Library* const library = [&]() -> const Library* {
    try {
      static const Library loaded = load();
      return &loaded;
    } catch (const std::runtime_error& error) {
      failure = error.what();
      return nullptr;
    }
  }();
  if (library == nullptr) throw std::runtime_error(failure);
  return *library;
}

#define SCRVIEW_FIND(name) Find(handle, soname, #name, library.name);

}  // namespace

const SpngLibrary& Spng() {
  return Loaded<SpngLibrary>([] {
    const char* soname = SCRVIEW_SPNG_SONAME;
    void* handle = Open(soname, "PNG");
    SpngLibrary library;
    SCRVIEW_SPNG_FUNCTIONS(SCRVIEW_FIND)
    return library;
  });
}

const GifLibrary& Gif() {
  return Loaded<GifLibrary>([] {
    const char* soname = SCRVIEW_GIF_SONAME;
    void* handle = Open(soname, "GIF");
    GifLibrary library;
    SCRVIEW_GIF_FUNCTIONS(SCRVIEW_FIND)
    return library;
  });
}

const WebpLibrary& Webp() {
  return Loaded<WebpLibrary>([] {
    WebpLibrary library;
    const char* soname = SCRVIEW_WEBP_SONAME;
    void* handle = Open(soname, "WebP");
    SCRVIEW_WEBP_FUNCTIONS(SCRVIEW_FIND)
    soname = SCRVIEW_WEBPDEMUX_SONAME;
    handle = Open(soname, "WebP");
    SCRVIEW_WEBPDEMUX_FUNCTIONS(SCRVIEW_FIND)
    return library;
  });
}

const TiffLibrary& Tiff() {
  return Loaded<TiffLibrary>([] {
    const char* soname = SCRVIEW_TIFF_SONAME;
    void* handle = Open(soname, "TIFF");
    TiffLibrary library;
    SCRVIEW_TIFF_FUNCTIONS(SCRVIEW_FIND)
    // Messages that come without a file's handler go nowhere, never to stderr.
    library.TIFFSetErrorHandler(nullptr);
    library.TIFFSetWarningHandler(nullptr);
    return library;
  });
}

}  // namespace convert

#endif  // __EMSCRIPTEN__
