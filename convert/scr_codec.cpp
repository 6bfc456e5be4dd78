/*
 * Turns SCR file bytes into an indexed 640 x 350 picture and back. Decoding starts from the
 * default palette, lets a whole header replace it, lays the remaining bytes over planes already
 * filled with 0x20, and then merges the four planes into one attribute a pixel. Encoding does the
 * reverse, bit by bit, into a buffer of the full file size. Both directions place the palette
 * through scrfile::HeaderAttribute, so they agree on the header's order.
 */
#include "convert/scr_codec.h"

#include <algorithm>

#include "platform/video/vga.h"
#include "scrfile/scrfile.h"

namespace convert {
namespace {

constexpr uint8_t kMissingByte = 0x20;  // what the viewer reads past a file's end
constexpr int kMaxColour = 63;

// spread[b] has bit 7 - k of b as the lowest bit of byte k: byte k is pixel k.
constexpr std::array<uint64_t, 256> MakeSpread() {
  // The bit of pixel k goes to bit 8 * k: b = 0x81 sets byte 0 and byte 7 to 1, which is
  // 0x0100000000000001.
  std::array<uint64_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    for (int k = 0; k < 8; ++k) {
      if (b & (0x80 >> k)) table[b] |= uint64_t{1} << (8 * k);
    }
  }
  return table;
}
constexpr std::array<uint64_t, 256> kSpread = MakeSpread();

}  // namespace

std::array<uint32_t, 16> PaletteRgb(const std::array<uint8_t, 16>& colours) {
  std::array<uint32_t, 16> rgb{};
  for (int a = 0; a < 16; ++a) rgb[a] = platform::EgaColourToRgb(colours[a]);
  return rgb;
}

void PlanesToIndices(const std::array<const uint8_t*, 4>& planes, size_t pixel_count,
                     uint8_t* indices) {
  for (size_t i = 0; i < pixel_count / 8; ++i) {
    // Each byte of a spread word is 0 or 1, so a shift by up to 3 never reaches the next pixel.
    // Plane p gives bit p: the leftmost bit set in planes 0 and 2 makes attribute 5.
    const uint64_t eight = kSpread[planes[0][i]] | kSpread[planes[1][i]] << 1 |
                           kSpread[planes[2][i]] << 2 | kSpread[planes[3][i]] << 3;
    for (int k = 0; k < 8; ++k) indices[8 * i + k] = static_cast<uint8_t>(eight >> (8 * k));
  }
}

bool LooksLikeScr(std::string_view bytes) {
  if (bytes.size() < scrfile::kHeaderBytes || bytes.size() > scrfile::kFileBytes) return false;
  // The cast matters where char is signed: a byte of 0x80 or more would be negative and pass the
  // test.
  return std::all_of(bytes.begin(), bytes.begin() + scrfile::kHeaderBytes,
                     [](char c) { return static_cast<uint8_t>(c) <= kMaxColour; });
}

ScrPicture DecodeScr(std::string_view bytes) {
  ScrPicture picture;
  picture.file_bytes = bytes.size();
  picture.header_complete = bytes.size() >= scrfile::kHeaderBytes;
  picture.complete = bytes.size() >= static_cast<size_t>(scrfile::kFileBytes);
  picture.colours = platform::kDefaultPalette;
  if (picture.header_complete) {
    for (int i = 0; i < scrfile::kHeaderBytes; ++i) {
      const auto colour = static_cast<uint8_t>(bytes[i]);
      if (colour > kMaxColour) {
        throw ScrError("palette byte " + std::to_string(i) + " is " + std::to_string(colour) +
                       " (at most 63)");
      }
      picture.colours[scrfile::HeaderAttribute(i)] = colour;
    }
  }

  // A file shorter than its header gives no plane bytes: the viewer has read
  // them all as the header.
  std::string planes(4 * scrfile::kPlaneBytes, static_cast<char>(kMissingByte));
  if (picture.header_complete) {
    // substr cuts the count at the end of the bytes, so a short file replaces only the front of
    // the planes and 0x20 stays behind it; bytes past the fourth plane are dropped.
    const std::string_view body = bytes.substr(scrfile::kHeaderBytes, planes.size());
    planes.replace(0, body.size(), body);
  }
  std::array<const uint8_t*, 4> plane{};
  for (int p = 0; p < 4; ++p) {
    plane[p] = reinterpret_cast<const uint8_t*>(planes.data()) + p * scrfile::kPlaneBytes;
  }
  picture.image.width = kScrWidth;
  picture.image.height = kScrHeight;
  picture.image.palette = PaletteRgb(picture.colours);
  picture.image.pixels.resize(static_cast<size_t>(kScrWidth) * kScrHeight);
  PlanesToIndices(plane, picture.image.pixels.size(), picture.image.pixels.data());
  return picture;
}

std::string EncodeScr(const std::array<uint8_t, 16>& colours, const std::vector<uint8_t>& pixels) {
  std::string out(scrfile::kFileBytes, '\0');
  for (int a = 0; a < 16; ++a) out[scrfile::HeaderAttribute(a)] = static_cast<char>(colours[a]);
  // Only whole groups of eight that fit the screen are packed; places without pixels keep zero
  // bits, attribute 0.
  const size_t bytes = std::min(pixels.size(), static_cast<size_t>(kScrWidth) * kScrHeight) / 8;
  for (size_t byte = 0; byte < bytes; ++byte) {
    const uint8_t* eight = pixels.data() + 8 * byte;
    for (int p = 0; p < 4; ++p) {
      unsigned bits = 0;
      // After eight shifts the first pixel is in bit 7. A first pixel of 5 followed by seven zeros
      // gives 0x80 in planes 0 and 2.
      for (int k = 0; k < 8; ++k) bits = bits << 1 | ((eight[k] >> p) & 1u);
      out[scrfile::kHeaderBytes + p * scrfile::kPlaneBytes + byte] = static_cast<char>(bits);
    }
  }
  return out;
}

}  // namespace convert
