// Which images ConvertToScr takes as they are: an SCR picture already (640 x
// 350 in at most 16 EGA colours) keeps its pixels whatever the options say.
#include "convert/image_to_scr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr size_t kPixels = 640 * 350;

// The 16 colours of the default EGA palette, as RGB.
const std::vector<uint32_t> kDefaultRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// An RGB image whose pixels take the colours in turn, in vertical bars.
convert::DecodedImage Bars(const std::vector<uint32_t>& colours, int width = 640,
                           int height = 350) {
  convert::DecodedImage image;
  image.width = image.file_width = width;
  image.height = image.file_height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.rgb.push_back(colours[x * colours.size() / width]);
  }
  return image;
}

// The same bars as an indexed image of this palette, whose first entries
// are the bars' colours.
convert::DecodedImage IndexedBars(const std::vector<uint32_t>& palette, size_t used) {
  convert::DecodedImage image =
      Bars(std::vector<uint32_t>(palette.begin(), palette.begin() + used));
  image.palette = palette;
  for (size_t i = 0; i < kPixels; ++i)
    image.indices.push_back(static_cast<uint8_t>(i % 640 * used / 640));
  return image;
}

TEST(ImageToScrTest, OnlyAnScrPictureAlreadyIsTakenAsItIs) {
  std::vector<uint32_t> seventeen = kDefaultRgb;
  seventeen.push_back(0xAAAA00);  // EGA 6, the colour the default palette changed
  std::vector<uint32_t> odd_entry = kDefaultRgb;
  odd_entry[15] = 0x123456;
  struct Row {
    std::string what;
    convert::DecodedImage image;
    bool exact;
  };
  const std::vector<Row> rows = {
      {"all black", Bars({0x000000}), true},
      {"the 16 default colours", Bars(kDefaultRgb), true},
      {"17 EGA colours", Bars(seventeen), false},
      {"one colour that no EGA colour shows", Bars({0x000000, 0x010101}), false},
      {"one column too narrow", Bars(kDefaultRgb, 639), false},
      {"one row too many", Bars(kDefaultRgb, 640, 351), false},
      {"indexed in 16 EGA colours", IndexedBars(kDefaultRgb, 16), true},
      {"indexed, an unused entry of no EGA colour", IndexedBars(odd_entry, 8), true},
      {"indexed, a used entry of no EGA colour", IndexedBars(odd_entry, 16), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(convert::TakesExactly(row.image), row.exact);
    // Taken as it is, the options play no part.
    if (row.exact) {
      const convert::ScrConversion best = convert::ConvertToScr(
          row.image, {convert::Dither::kFloydSteinberg, convert::PaletteChoice::kBest});
      const convert::ScrConversion plain = convert::ConvertToScr(
          row.image, {convert::Dither::kNone, convert::PaletteChoice::kDefault});
      EXPECT_EQ(best.colours, plain.colours);
      EXPECT_EQ(best.pixels, plain.pixels);
    }
  }
}

}  // namespace
