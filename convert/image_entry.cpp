// The image module's entry point (see image_module.h).
#include <cstdio>
#include <exception>
#include <new>
#include <string_view>

#include "convert/image_module.h"
#include "convert/sdl_image_decoder.h"

extern "C" __attribute__((visibility("default"))) bool scrconv_decode_image(
    int version, const char* bytes, size_t size, const char* kind, convert::DecodedImage* image,
    char* error, size_t error_bytes) {
  if (version != convert::kImageModuleVersion) {
    std::snprintf(error, error_bytes,
                  "the image module belongs to another build of scrconv (version %d, not %d)",
                  convert::kImageModuleVersion, version);
    return false;
  }
  try {
    *image = convert::DecodeWithSdlImage(std::string_view(bytes, size), kind);
    return true;
  } catch (const std::bad_alloc&) {
    throw;  // the program reports it as too large
  } catch (const std::exception& failure) {
    std::snprintf(error, error_bytes, "%s", failure.what());
    return false;
  }
}
