/*
 * Packs a 16-colour picture that uses at most four attributes into one or two bits a pixel, and
 * reads back the chunk that undoes it. InFewAttributes collects the attributes used in a bit mask,
 * numbers them in ascending order and writes the chunk in that same order. ReadAttributeChunk
 * depends on this order, since it pairs each attribute byte with the palette entry at the same
 * position.
 */
#include "attribute_chunk.h"

#include <array>
#include <bit>

namespace convert {
namespace {

constexpr size_t kAttributes = 16;
constexpr size_t kPaletteBytes = 3 * kAttributes;

uint32_t RgbAt(std::string_view bytes, size_t at) {
  // The step through uint8_t matters where char is signed: 0xFF would otherwise widen to
  // 0xFFFFFFFF and flood the other channels.
  const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])); };
  return byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2);
}

}  // namespace

std::optional<FewAttributes> InFewAttributes(const IndexedImage& image) {
  // The bytes seen, in four tables: stores to four places at once, and
  // none waits for the one before it.
  std::array<std::array<bool, 256>, 4> seen{};
  const uint8_t* p = image.pixels.data();
  const size_t pixels = image.pixels.size();
  size_t at = 0;
  for (; at + 4 <= pixels; at += 4) {
    seen[0][p[at]] = seen[1][p[at + 1]] = seen[2][p[at + 2]] = seen[3][p[at + 3]] = true;
  }
  for (; at < pixels; ++at) seen[0][p[at]] = true;
  uint32_t shown = 0;
  for (const auto& table : seen) {
    // Bytes that differ only above the low four bits fold into one attribute: 0x19 and 0x09 both
    // set bit 9.
    for (size_t byte = 0; byte < 256; ++byte)
      shown |= uint32_t{table[byte]} << (byte % kAttributes);
  }
  // The mask is zero only when there are no pixels.
  if (shown == 0 || std::popcount(shown) > 4) return std::nullopt;

  FewAttributes few;
  std::array<uint8_t, kAttributes> index_of{};
  for (size_t a = 0; a < kAttributes; ++a) {
    if ((shown >> a & 1u) == 0) continue;
    index_of[a] = static_cast<uint8_t>(few.colours.size());
    few.colours.push_back(image.palette[a]);
  }
  // All 256 byte values get an entry, so pixels need no masking first. With attributes 1 and 9
  // used, byte 0x19 maps to index 1, at one bit a pixel.
  for (size_t byte = 0; byte < 256; ++byte) few.index_of[byte] = index_of[byte % kAttributes];
  few.bits = few.colours.size() <= 2 ? 1 : 2;
  for (const uint32_t rgb : image.palette) {
    few.chunk += static_cast<char>(rgb >> 16);
    few.chunk += static_cast<char>(rgb >> 8);
    few.chunk += static_cast<char>(rgb);
  }
  for (size_t a = 0; a < kAttributes; ++a) {
    if ((shown >> a & 1u) != 0) few.chunk += static_cast<char>(a);
  }
  return few;
}

std::optional<AttributeMap> ReadAttributeChunk(std::string_view chunk,
                                               const std::vector<uint32_t>& file_palette) {
  // One attribute byte must follow the 48 colour bytes for each file colour, so two colours need
  // exactly 50 bytes.
  if (chunk.size() != kPaletteBytes + file_palette.size()) return std::nullopt;
  AttributeMap map;
  for (size_t a = 0; a < kAttributes; ++a) map.palette.push_back(RgbAt(chunk, 3 * a));
  for (size_t i = 0; i < file_palette.size(); ++i) {
    const auto attribute = static_cast<uint8_t>(chunk[kPaletteBytes + i]);
    // A palette changed after the chunk was written: the file's colours hold.
    if (attribute >= kAttributes || map.palette[attribute] != file_palette[i]) return std::nullopt;
    map.attribute_of.push_back(attribute);
  }
  return map;
}

}  // namespace convert
