// The EGA picture's facts: the colours' RGB, the palette check's reason, and
// planes to pixels, by attribute and as RGB.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "ega/colours.h"
#include "ega/palette_check.h"
#include "ega/planes.h"

namespace {

TEST(EgaColour, BitsMapToTwoThirdsAndOneThirdIntensity) {
  struct Row {
    uint8_t colour;
    uint32_t rgb;
  };
  const Row rows[] = {{0, 0x000000}, {1, 0x0000AA},  {2, 0x00AA00},  {4, 0xAA0000},
                      {8, 0x000055}, {20, 0xAA5500}, {56, 0x555555}, {63, 0xFFFFFF}};
  for (const Row& r : rows) EXPECT_EQ(ega::EgaColourToRgb(r.colour), r.rgb) << int{r.colour};
}

TEST(PaletteFault, NamesTheFirstByteAbove63) {
  struct Row {
    std::string header;
    std::optional<std::string> fault;
  };
  const std::string good(16, '\x3F');
  // clang-format off
  const Row rows[] = {
      {good,                                 std::nullopt},
      {std::string(16, '\0'),                std::nullopt},
      {"",                                   std::nullopt},
      {"\x40" + good.substr(1),              "palette byte 0 is 64 (at most 63)"},
      {good.substr(0, 15) + "\xFF",          "palette byte 15 is 255 (at most 63)"},
      {good.substr(0, 3) + "\x80\x41",       "palette byte 3 is 128 (at most 63)"},
  };
  // clang-format on
  for (const Row& r : rows) {
    EXPECT_EQ(ega::PaletteFault(r.header), r.fault) << testing::PrintToString(r.header);
  }
}

// Byte i of plane p holds bit p of pixels 8 i to 8 i + 7, the leftmost in bit 7.
TEST(Planes, EachPlaneIsOneBitOfTheAttributeLeftmostPixelHighest) {
  // Planes of two bytes, three bytes apart.
  const std::array<uint8_t, 11> block = {0x80, 0xFF, 0, 0x40, 0x00, 0, 0x20, 0xFF, 0, 0x10, 0x01};
  const ega::Planes planes = {block.data(), 3};
  std::vector<uint8_t> indices(16);
  ega::PlanesToIndices(planes, indices.size(), indices.data());
  EXPECT_EQ(indices, (std::vector<uint8_t>{1, 2, 4, 8, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5, 5, 13}));
}

// Every length of whole bytes, odd ones too, which the sixteen-pixel path
// ends by single bytes.
TEST(Planes, RgbIsEachAttributesColourAtEveryLength) {
  std::vector<uint8_t> block;
  for (int i = 0; i < 4 * 7; ++i) block.push_back(static_cast<uint8_t>(i * 37 + 5));
  const ega::Planes planes = {block.data(), 7};
  std::array<uint32_t, 16> rgb{};
  for (int a = 0; a < 16; ++a) rgb[a] = 0x010203u * static_cast<uint32_t>(a + 1) | 0x800000u;
  for (size_t pixel_count = 8; pixel_count <= 56; pixel_count += 8) {
    std::vector<uint8_t> indices(pixel_count);
    ega::PlanesToIndices(planes, pixel_count, indices.data());
    std::vector<uint32_t> got(pixel_count + 1, 0xDEADBEEF);
    ega::PlanesToRgb(planes, rgb, pixel_count, got.data());
    for (size_t i = 0; i < pixel_count; ++i) {
      ASSERT_EQ(got[i], rgb[indices[i]]) << "pixel " << i << " of " << pixel_count;
    }
    EXPECT_EQ(got[pixel_count], 0xDEADBEEF) << "written past " << pixel_count << " pixels";
  }
}

}  // namespace
