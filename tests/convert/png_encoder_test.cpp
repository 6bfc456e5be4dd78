#include "convert/png_encoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "convert/file_error.h"
#include "convert/image_decoder.h"
#include "tests/convert/image_files.h"
#include "tests/e2e/run_scrview.h"
#include "tests/support/machine_fixture.h"

namespace convert {
namespace {

namespace fs = std::filesystem;

// Every index in every position of a byte, neighbours all different, so a
// swapped nibble, row or palette entry shows.
IndexedImage Pattern(int width, int height) {
  IndexedImage image{width, height, {}, {}};
  for (int i = 0; i < 16; ++i) image.palette[i] = 0x102030u * static_cast<uint32_t>(i) ^ 0x0000FFu;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.pixels.push_back(static_cast<uint8_t>((x + 3 * y) % 16));
  }
  return image;
}

// Each test writes into a directory of its own, removed when it ends.
class PngEncoderTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = scrview_test::FreshTempDir("png_encoder"); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PngEncoderTest, PalettePngKeepsEveryIndexAndThePaletteOrder) {
  struct Case {
    int width, height;
    PngSettings settings;
  };
  for (const Case& c :
       {Case{640, 350, {}}, Case{640, 400, {}}, Case{7, 3, {}},
        Case{640, 350, {9, RowFilter::kSmallestSum}}, Case{1, 1, {1, RowFilter::kNone}},
        Case{33, 5, {12, RowFilter::kPaeth}}, Case{32, 4, {4, RowFilter::kSub}}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " level " +
                 std::to_string(c.settings.level));
    const IndexedImage image = Pattern(c.width, c.height);
    const fs::path file = dir_ / "p.png";
    scrview_test::WriteFileBytes(file, EncodePng(image, c.settings));
    const auto read = scrview_test::ReadPalettePng(file);
    ASSERT_TRUE(read.has_value()) << "not a readable 4-bit palette PNG";
    EXPECT_EQ(read->width, c.width);
    EXPECT_EQ(read->height, c.height);
    EXPECT_EQ(read->palette, std::vector<uint32_t>(image.palette.begin(), image.palette.end()));
    EXPECT_EQ(read->pixels, image.pixels);
  }
}

// Pictures of the kinds that the automatic choice tells apart, each index
// computed from its position.
IndexedImage Drawn(int width, int height, int (*index)(int x, int y)) {
  IndexedImage image{width, height, {}, {}};
  for (int i = 0; i < 16; ++i) image.palette[i] = 0x111111u * static_cast<uint32_t>(i);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.pixels.push_back(static_cast<uint8_t>(index(x, y) & 15));
  }
  return image;
}

// Pictures of the kinds that the automatic choice tells apart, each with the
// filter that suits it: rings of equal width whose indices step by one from
// ring to ring (Sub), bands of shades in order behind bars (Up), diagonal
// bands, each row the one above a pixel further on (none), and a dithered
// ramp over the palette in no order (a busy picture: none). The automatic
// PNG is smaller than any other filter makes it even at level 9; at every
// size, down to a single row or column, it reads back exactly.
TEST_F(PngEncoderTest, AutomaticChoiceFindsTheFilterThatSuitsThePicture) {
  struct Case {
    const char* name;
    int (*index)(int x, int y);
    RowFilter suits;
  };
  const Case kinds[] = {
      {"rings",
       [](int x, int y) {
         return static_cast<int>(std::sqrt((x - 320) * (x - 320) + 3 * (y - 175) * (y - 175))) / 12;
       },
       RowFilter::kSub},
      {"bands behind bars", [](int x, int y) { return x % 80 < 20 ? x / 80 + 8 : y / 22; },
       RowFilter::kUp},
      {"diagonal bands", [](int x, int y) { return (x + y) / 24; }, RowFilter::kNone},
      {"dithered ramp",
       [](int x, int y) {
         static constexpr int kScrambled[16] = {5,  12, 0, 9, 3,  14, 7,  1,
                                                10, 15, 2, 8, 13, 4,  11, 6};
         uint32_t noise =
             static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
         noise = (noise ^ noise >> 13) * 0x5BD1E995u >> 24;
         return kScrambled[std::clamp((x + y) * 15 / 990 + static_cast<int>(noise % 3) - 1, 0, 15)];
       },
       RowFilter::kNone},
  };
  for (const Case& kind : kinds) {
    for (const auto& [width, height] : {std::pair{640, 350}, {640, 3}, {1, 350}, {5, 1}}) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(width) + "x" +
                   std::to_string(height));
      const IndexedImage image = Drawn(width, height, kind.index);
      const std::string png = EncodePng(image);
      const fs::path file = dir_ / "auto.png";
      scrview_test::WriteFileBytes(file, png);
      const auto read = scrview_test::ReadPalettePng(file);
      ASSERT_TRUE(read.has_value());
      EXPECT_EQ(read->pixels, image.pixels);
      if (width != 640 || height != 350) continue;
      for (const RowFilter other : {RowFilter::kNone, RowFilter::kSub, RowFilter::kUp}) {
        if (other == kind.suits) continue;
        EXPECT_LT(png.size(), EncodePng(image, {9, other}).size())
            << "filter " << static_cast<int>(other);
      }
    }
  }
}

TEST_F(PngEncoderTest, RgbPngKeepsEveryPixel) {
  RgbImage image{33, 17, {}};
  for (int i = 0; i < 33 * 17 * 3; ++i) image.rgb.push_back(static_cast<uint8_t>(i * 7 + i / 99));
  // Each filter predicts from the left, above and above-left bytes, which
  // the first row and column lack: every one must come back exactly.
  for (const RowFilter filter : {RowFilter::kNone, RowFilter::kSub, RowFilter::kUp,
                                 RowFilter::kAverage, RowFilter::kPaeth, RowFilter::kSmallestSum}) {
    for (const int level : {PngSettings::kAutomatic, 1, 9}) {
      SCOPED_TRACE("filter " + std::to_string(static_cast<int>(filter)) + " level " +
                   std::to_string(level));
      const fs::path file = dir_ / "rgb.png";
      scrview_test::WriteFileBytes(file, EncodePng(image, PngSettings{level, filter}));
      const auto read_back = scrview_test::ReadPng(file);
      ASSERT_TRUE(read_back.has_value());
      ASSERT_EQ(read_back->width, 33);
      ASSERT_EQ(read_back->height, 17);
      for (size_t i = 0; i < read_back->pixels.size(); ++i) {
        const uint32_t want = uint32_t{image.rgb[3 * i]} << 16 |
                              uint32_t{image.rgb[3 * i + 1]} << 8 | image.rgb[3 * i + 2];
        ASSERT_EQ(read_back->pixels[i], want) << "pixel " << i;
      }
    }
  }
  // The writer's own settings, through WritePng.
  WritePng(image, dir_ / "default.png");
  const auto read_back = scrview_test::ReadPng(dir_ / "default.png");
  ASSERT_TRUE(read_back.has_value());
  EXPECT_EQ(read_back->pixels.size(), size_t{33 * 17});
}

// A resampled picture of at most 256 colours is written as a palette PNG of
// the fewest bits that hold its colours, as optipng would; more colours are
// RGB. Either way every pixel comes back.
// An RGB picture of at most 256 colours is a palette PNG of the fewest bits;
// one whose colours are all grey a greyscale PNG of the fewest bits that
// hold its levels exactly.
TEST_F(PngEncoderTest, FewColoursMakeAPalettePngOfTheFewestBits) {
  struct Case {
    int colours;
    uint32_t grey_step;          // colour k is grey k * step, or 0: k * 0x010203
    int bit_depth, colour_type;  // of the IHDR chunk: 3 palette, 2 RGB, 0 greyscale
  };
  // clang-format off
  const Case cases[] = {
      {1,   0,  1, 0},  // black alone is grey
      {2,   0,  1, 3},
      {3,   0,  2, 3},
      {16,  0,  4, 3},
      {17,  0,  8, 3},
      {256, 0,  8, 3},
      {257, 0,  8, 2},
      {2,   255, 1, 0},
      {4,   85, 2, 0},
      {16,  17, 4, 0},
      {3,   64, 8, 0},
      {256, 1,  8, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.colours) + " colours, grey step " + std::to_string(c.grey_step));
    RgbImage image{37, 29, {}};
    for (int i = 0; i < 37 * 29; ++i) {
      const auto k = static_cast<uint32_t>(i * 7 % c.colours);
      const uint32_t colour = c.grey_step != 0 ? k * c.grey_step * 0x010101u : k * 0x010203u;
      for (const int shift : {16, 8, 0}) image.rgb.push_back(static_cast<uint8_t>(colour >> shift));
    }
    const std::string png = EncodePng(image);
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[24], c.bit_depth);
    EXPECT_EQ(png[25], c.colour_type);
    const fs::path file = dir_ / "few.png";
    scrview_test::WriteFileBytes(file, png);
    const auto frame = scrview_test::ReadPng(file);
    ASSERT_TRUE(frame.has_value());
    for (size_t i = 0; i < frame->pixels.size(); ++i) {
      const uint32_t want = uint32_t{image.rgb[3 * i]} << 16 | uint32_t{image.rgb[3 * i + 1]} << 8 |
                            image.rgb[3 * i + 2];
      ASSERT_EQ(frame->pixels[i], want) << "pixel " << i;
    }
  }
}

// A PNG file's chunks after its signature, each its type and data.
using Chunk = std::pair<std::string, std::string>;
std::vector<Chunk> Chunks(const std::string& png) {
  std::vector<Chunk> chunks;
  for (size_t at = 8; at + 12 <= png.size();) {
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(png[i])); };
    const uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    chunks.emplace_back(png.substr(at + 4, 4), png.substr(at + 8, length));
    at += 12 + length;
  }
  return chunks;
}

std::vector<Chunk>::iterator At(std::vector<Chunk>& chunks, const char* type) {
  return std::find_if(chunks.begin(), chunks.end(),
                      [&](const Chunk& c) { return c.first == type; });
}

std::string PngOfChunks(const std::vector<Chunk>& chunks) {
  std::string png = "\x89PNG\r\n\x1a\n";
  for (const auto& [type, data] : chunks) png += scrview_test::PngChunk(type, data);
  return png;
}

// A picture of attributes 0, 13, 14 and 15 is written at two bits a pixel;
// its egAT chunk brings the 16 attributes back where it agrees with the
// file's palette. A file whose palette was changed after it, or whose chunk
// is damaged, moved or gone, shows the colours of its palette.
TEST_F(PngEncoderTest, AttributeChunkBringsTheAttributesBackOnlyWhereItAgreesWithThePalette) {
  IndexedImage image{640, 350, {}, {}};
  for (int a = 0; a < 16; ++a)
    image.palette[a] = a < 13 ? 0 : 0x555555u * static_cast<uint32_t>(a - 12);
  const uint8_t used[4] = {0, 13, 14, 15};
  for (int i = 0; i < 640 * 350; ++i) image.pixels.push_back(used[(i * 7 + i / 640) % 4]);
  const std::string png = EncodePng(image);
  ASSERT_EQ(png[24], 2) << "bits a pixel";

  using Edit = void (*)(std::vector<Chunk>&);
  struct Case {
    const char* name;
    Edit edit;
    bool attributes;  // the 16 attributes come back, else the file's 4 colours
  };
  // clang-format off
  const Case cases[] = {
      {"as written",             [](std::vector<Chunk>&) {},                                      true},
      {"palette changed",        [](std::vector<Chunk>& c) { At(c, "PLTE")->second[3] = '\x12'; }, false},
      {"chunk cut short",        [](std::vector<Chunk>& c) { At(c, "egAT")->second.pop_back(); },  false},
      {"attribute 16",           [](std::vector<Chunk>& c) { At(c, "egAT")->second.back() = 16; }, false},
      {"chunk gone",             [](std::vector<Chunk>& c) { c.erase(At(c, "egAT")); },            false},
      {"chunk after the pixels", [](std::vector<Chunk>& c) { std::rotate(At(c, "egAT"), At(c, "egAT") + 1, At(c, "IEND")); }, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Chunk> chunks = Chunks(png);
    c.edit(chunks);
    const std::vector<uint32_t> plte_colours = [&] {
      std::vector<uint32_t> colours;
      const std::string& plte = At(chunks, "PLTE")->second;
      for (size_t i = 0; i + 2 < plte.size(); i += 3) {
        colours.push_back(static_cast<uint32_t>(static_cast<uint8_t>(plte[i])) << 16 |
                          static_cast<uint32_t>(static_cast<uint8_t>(plte[i + 1])) << 8 |
                          static_cast<uint8_t>(plte[i + 2]));
      }
      return colours;
    }();
    const DecodedImage decoded = DecodeImage(PngOfChunks(chunks));
    if (c.attributes) {
      EXPECT_EQ(decoded.palette, std::vector<uint32_t>(image.palette.begin(), image.palette.end()));
      EXPECT_EQ(decoded.indices, image.pixels);
    } else {
      EXPECT_EQ(decoded.palette, plte_colours);
      ASSERT_EQ(decoded.indices.size(), image.pixels.size());
      for (size_t i = 0; i < image.pixels.size(); ++i) {
        ASSERT_EQ(decoded.indices[i], (i * 7 + i / 640) % 4) << "pixel " << i;
      }
    }
  }
}

TEST_F(PngEncoderTest, UnwritableFileIsAClearError) {
  const IndexedImage image = Pattern(640, 350);
  const fs::path file = fs::temp_directory_path() / "scrview_no_such_dir" / "x.png";
  try {
    WritePng(image, file);
    FAIL() << "no error";
  } catch (const WriteError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot write " + file.string() + ": No such file or directory");
  }
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace convert
