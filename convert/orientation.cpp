#include "orientation.h"

#include <utility>
#include <vector>

namespace convert {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr uint16_t kLongType = 4;
constexpr size_t kEntryBytes = 12;

struct TiffReader {
  const uint8_t* data;
  size_t size;
  bool little;
  bool Has(size_t at, size_t n) const { return at <= size && n <= size - at; }
  uint32_t U16(size_t at) const {
    return little ? data[at] | data[at + 1] << 8 : data[at] << 8 | data[at + 1];
  }
  uint32_t U32(size_t at) const {
    return little ? U16(at) | U16(at + 2) << 16 : U16(at) << 16 | U16(at + 2);
  }
};

}  // namespace

std::optional<uint32_t> TiffTag(const uint8_t* data, size_t size, uint16_t tag) {
  if (size < 8) return std::nullopt;
  TiffReader r{data, size, data[0] == 'I'};
  if (!((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M')) ||
      r.U16(2) != 42) {
    return std::nullopt;
  }
  const size_t ifd = r.U32(4);  // the first directory only: the picture's own
  if (!r.Has(ifd, 2)) return std::nullopt;
  const size_t entries = r.U16(ifd);
  for (size_t i = 0; i < entries; ++i) {
    const size_t at = ifd + 2 + i * kEntryBytes;
    if (!r.Has(at, kEntryBytes)) return std::nullopt;
    if (r.U16(at) != tag) continue;
    if (r.U32(at + 4) != 1) return std::nullopt;
    const uint32_t type = r.U16(at + 2);
    if (type == kShortType) return r.U16(at + 8);
    if (type == kLongType) return r.U32(at + 8);
    return std::nullopt;
  }
  return std::nullopt;
}

int ExifOrientation(const uint8_t* data, size_t size) {
  const uint32_t value = TiffTag(data, size, kOrientationTag).value_or(1);
  return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
}

void ApplyOrientation(DecodedImage& image, int orientation) {
  image.orientation = orientation;
  if (orientation <= 1 || orientation > 8) return;
  const size_t w = static_cast<size_t>(image.width), h = static_cast<size_t>(image.height);
  const bool swap = SwapsSides(orientation);
  const size_t out_w = swap ? h : w, out_h = swap ? w : h;
  std::vector<uint32_t> out(image.rgb.size());
  // Where the stored pixel of each shown pixel (x, y) is.
  for (size_t y = 0; y < out_h; ++y) {
    for (size_t x = 0; x < out_w; ++x) {
      size_t sx = x, sy = y;
      switch (orientation) {
        case 2:
          sx = w - 1 - x;
          break;
        case 3:
          sx = w - 1 - x, sy = h - 1 - y;
          break;
        case 4:
          sy = h - 1 - y;
          break;
        case 5:
          sx = y, sy = x;
          break;
        case 6:
          sx = y, sy = h - 1 - x;
          break;
        case 7:
          sx = w - 1 - y, sy = h - 1 - x;
          break;
        case 8:
          sx = w - 1 - y, sy = x;
          break;
        default:
          break;
      }
      out[y * out_w + x] = image.rgb[sy * w + sx];
    }
  }
  image.rgb = std::move(out);
  image.palette.clear();  // the indices would need turning too; the colours are enough
  image.indices.clear();
  if (swap) {
    std::swap(image.width, image.height);
    std::swap(image.file_width, image.file_height);
  }
}

std::string OrientationText(int orientation) {
  static const char* const kTexts[] = {"as stored",
                                       "mirrored left to right",
                                       "turned 180°",
                                       "mirrored top to bottom",
                                       "mirrored along the diagonal",
                                       "turned 90° clockwise",
                                       "mirrored along the other diagonal",
                                       "turned 90° anticlockwise"};
  if (orientation < 1 || orientation > 8) orientation = 1;
  return std::to_string(orientation) + " (" + kTexts[orientation - 1] + ")";
}

}  // namespace convert
