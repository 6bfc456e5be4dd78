// Any bytes as an SCR file for scrconv: the decoder gives a full picture of
// attributes 0-15 or refuses a palette byte, and a complete file encodes back
// to its own first 112016 bytes. What is an SCR picture by its content alone
// always decodes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "convert/scr_codec.h"
#include "convert/scr_sniff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  convert::ScrPicture picture;
  try {
    picture = convert::DecodeScr(bytes);
  } catch (const convert::ScrError&) {
    if (convert::IsScrPicture({bytes, bytes.size(), ""})) std::abort();
    return 0;
  }
  if (picture.image.pixels.size() != 640u * 350u) std::abort();
  for (const uint8_t index : picture.image.pixels) {
    if (index > 15) std::abort();
  }
  if (picture.complete &&
      convert::EncodeScr(picture.colours, picture.image.pixels) != bytes.substr(0, 112016)) {
    std::abort();
  }
  return 0;
}
