/*
 * Converts between the bytes of an SCR file, a palette header followed by bit planes, and a
 * picture of one attribute per pixel. Decoding accepts a file cut off at any length and records
 * whether its header and the whole of it were there, but throws ScrError on a palette byte that is
 * no EGA colour. Encoding writes the same layout and does not check the colours it is given.
 */
#include "convert/scr_codec.h"

#include <algorithm>

#include "ega/colours.h"
#include "ega/palette_check.h"
#include "ega/planes.h"
#include "ega/scr_layout.h"

namespace convert {
namespace {

constexpr uint8_t kMissingByte = 0x20;  // what the viewer reads past a file's end

}  // namespace

// Colour 20 (binary 010100), attribute 6 of the default palette, becomes 0xAA5500.
std::array<uint32_t, 16> PaletteRgb(const std::array<uint8_t, 16>& colours) {
  std::array<uint32_t, 16> rgb{};
  for (int a = 0; a < 16; ++a) rgb[a] = ega::EgaColourToRgb(colours[a]);
  return rgb;
}

ScrPicture DecodeScr(std::string_view bytes) {
  ScrPicture picture;
  picture.file_bytes = bytes.size();
  picture.header_complete = bytes.size() >= ega::kHeaderBytes;
  picture.complete = bytes.size() >= static_cast<size_t>(ega::kFileBytes);
  picture.colours = ega::kDefaultPalette;
  if (picture.header_complete) {
    if (const auto fault = ega::PaletteFault(bytes.substr(0, ega::kHeaderBytes))) {
      throw ScrError(*fault);
    }
    for (int i = 0; i < ega::kHeaderBytes; ++i) {
      picture.colours[ega::HeaderAttribute(i)] = static_cast<uint8_t>(bytes[i]);
    }
  }

  // A file shorter than its header gives no plane bytes: the viewer has read
  // them all as the header.
  std::string planes(ega::kPlanes * ega::kPlaneBytes, static_cast<char>(kMissingByte));
  // Plane bytes that the file lacks stay 0x20, whose one set bit falls on pixel 2 of each eight:
  // where all four planes lack a byte, that pixel is attribute 15 and the other seven are 0. Bytes
  // after the last plane are ignored.
  if (picture.header_complete) {
    const std::string_view body = bytes.substr(ega::kHeaderBytes, planes.size());
    planes.replace(0, body.size(), body);
  }
  const ega::Planes plane{reinterpret_cast<const uint8_t*>(planes.data()), ega::kPlaneBytes};
  picture.image.width = ega::kScreenWidth;
  picture.image.height = ega::kScreenHeight;
  picture.image.palette = PaletteRgb(picture.colours);
  picture.image.pixels.resize(ega::kScreenPixels);
  ega::PlanesToIndices(plane, picture.image.pixels.size(), picture.image.pixels.data());
  return picture;
}

std::string EncodeScr(const std::array<uint8_t, 16>& colours, const std::vector<uint8_t>& pixels) {
  std::string out(ega::kFileBytes, '\0');
  for (int a = 0; a < 16; ++a) out[ega::HeaderAttribute(a)] = static_cast<char>(colours[a]);
  // Whole groups of eight pixels are written; a short picture leaves the rest of the planes zero,
  // attribute 0.
  const size_t bytes = std::min(pixels.size(), ega::kScreenPixels) / 8;
  for (size_t byte = 0; byte < bytes; ++byte) {
    const uint8_t* eight = pixels.data() + 8 * byte;
    for (int p = 0; p < ega::kPlanes; ++p) {
      unsigned bits = 0;
      // The first pixel of the eight ends in bit 7. Attribute 5 sets its bit in planes 0 and 2.
      for (int k = 0; k < 8; ++k) bits = bits << 1 | ((eight[k] >> p) & 1u);
      out[ega::kHeaderBytes + p * ega::kPlaneBytes + byte] = static_cast<char>(bits);
    }
  }
  return out;
}

}  // namespace convert
