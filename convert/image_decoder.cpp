#include "convert/image_decoder.h"

#include <stdexcept>

#include "convert/image_module.h"
#include "convert/jpeg_decoder.h"
#include "convert/module_loader.h"

namespace convert {
namespace {

constexpr size_t kErrorBytes = 512;

[[noreturn]] void CannotDecode(const std::string& why) {
  throw std::runtime_error("cannot decode: " + why);
}

ImageEntry LoadImageEntry() {
  try {
    return reinterpret_cast<ImageEntry>(
        LoadModuleEntry(kImageModuleFile, kImageEntryName, "the image module",
                        "SCR pictures and JPEG files convert without it"));
  } catch (const std::runtime_error& error) {
    CannotDecode(error.what());
  }
}

}  // namespace

DecodedImage DecodeImage(const std::string& bytes, const std::string& kind,
                         const LeastSize& least) {
  if (LooksLikeJpeg(bytes)) {
    if (std::optional<DecodedImage> jpeg = DecodeJpeg(bytes, least)) return std::move(*jpeg);
  }
  // Loaded by the first thread that needs it; the others wait for it.
  static const ImageEntry entry = LoadImageEntry();
  DecodedImage image;
  char error[kErrorBytes] = {};
  if (!entry(kImageModuleVersion, bytes.data(), bytes.size(), kind.c_str(), &image, error,
             sizeof error)) {
    throw std::runtime_error(error);
  }
  return image;
}

}  // namespace convert
