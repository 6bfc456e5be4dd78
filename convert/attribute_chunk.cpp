#include "attribute_chunk.h"

#include <array>

namespace convert {
namespace {

constexpr size_t kAttributes = 16;
constexpr size_t kPaletteBytes = 3 * kAttributes;

uint32_t RgbAt(std::string_view bytes, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])); };
  return byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2);
}

}  // namespace

std::optional<FewAttributes> InFewAttributes(const IndexedImage& image) {
  std::array<bool, kAttributes> used{};
  for (const uint8_t index : image.pixels) used[index % kAttributes] = true;
  std::array<uint8_t, kAttributes> index_of{};
  FewAttributes few;
  for (size_t a = 0; a < kAttributes; ++a) {
    if (!used[a]) continue;
    index_of[a] = static_cast<uint8_t>(few.colours.size());
    few.colours.push_back(image.palette[a]);
  }
  if (few.colours.empty() || few.colours.size() > 4) return std::nullopt;
  few.bits = few.colours.size() <= 2 ? 1 : 2;
  few.indices.resize(image.pixels.size());
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    few.indices[i] = index_of[image.pixels[i] % kAttributes];
  }
  for (const uint32_t rgb : image.palette) {
    few.chunk += static_cast<char>(rgb >> 16);
    few.chunk += static_cast<char>(rgb >> 8);
    few.chunk += static_cast<char>(rgb);
  }
  for (size_t a = 0; a < kAttributes; ++a) {
    if (used[a]) few.chunk += static_cast<char>(a);
  }
  return few;
}

std::optional<AttributeMap> ReadAttributeChunk(std::string_view chunk,
                                               const std::vector<uint32_t>& file_palette) {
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
