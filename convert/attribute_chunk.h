#pragma once
// A picture of at most four attributes is written at one or two bits a pixel:
// its PLTE holds only the colours used, and a private chunk, egAT, keeps the
// 16 attribute colours and each index's attribute, so that scrconv converts
// it back to the same SCR bytes. Other readers show the same colours without
// it; egAT is unsafe to copy, so an editor that changes the pixels drops it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/images.h"

namespace convert {

inline constexpr char kAttributeChunk[5] = "egAT";

// The picture in its fewest indices: the colours used in attribute order,
// the index among them of each pixel's byte (its attribute in the low four
// bits), the bits a pixel and the egAT chunk's data.
struct FewAttributes {
  std::vector<uint32_t> colours;
  std::array<uint8_t, 256> index_of{};
  int bits = 0;
  std::string chunk;
};

// The picture's fewest indices when it uses at most four attributes.
std::optional<FewAttributes> InFewAttributes(const IndexedImage& image);

// The 16 attribute colours and the attribute of each of the file's indices,
// when `chunk` is an egAT chunk's data that agrees with the file's palette.
struct AttributeMap {
  std::vector<uint32_t> palette;  // 16 colours, 0xRRGGBB
  std::vector<uint8_t> attribute_of;
};
std::optional<AttributeMap> ReadAttributeChunk(std::string_view chunk,
                                               const std::vector<uint32_t>& file_palette);

}  // namespace convert
