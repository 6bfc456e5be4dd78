// The 4:3 view made from its table of blended rows, and thumbnails shrunk
// straight from the indices, against the resampler that they stand in for:
// within 1 in every channel of every pixel, over the sample pictures and
// pictures made to catch a misplaced row or column.
#include "convert/scr_views.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "convert/file_io.h"
#include "convert/scr_codec.h"
#include "ega/screen.h"

namespace convert {
namespace {

namespace fs = std::filesystem;

struct Named {
  std::string name;
  IndexedImage image;
};

// The sample pictures, and a noise of all 16 colours (every blend of four
// rows and their neighbours), a picture of one-pixel stripes across, and
// one whose palette has more than the EGA's four channel values.
std::vector<Named> Pictures() {
  std::vector<Named> all;
  for (const auto& entry : fs::directory_iterator(fs::path(SCRVIEW_SOURCE_DIR) / "samples")) {
    if (entry.path().extension() != ".SCR") continue;
    all.push_back({entry.path().filename().string(), DecodeScr(ReadWholeFile(entry.path())).image});
  }
  const IndexedImage& sample = all.front().image;
  IndexedImage noise{ega::kScreenWidth, ega::kScreenHeight, sample.palette, {}};
  std::mt19937 random(7);
  for (int i = 0; i < ega::kScreenWidth * ega::kScreenHeight; ++i) {
    noise.pixels.push_back(static_cast<uint8_t>(random() % 16));
  }
  all.push_back({"noise", noise});
  IndexedImage stripes = noise;
  for (int i = 0; i < ega::kScreenWidth * ega::kScreenHeight; ++i) {
    stripes.pixels[i] = static_cast<uint8_t>(i / ega::kScreenWidth % 2 == 0 ? 15 : 0);
  }
  stripes.palette[15] = 0xFFFFFF, stripes.palette[0] = 0;
  all.push_back({"stripes", stripes});
  IndexedImage greys = noise;
  for (uint32_t i = 0; i < 16; ++i) greys.palette[i] = 0x111111u * i;
  all.push_back({"16 greys", greys});
  return all;
}

// Where `fast` differs most from `wanted`, as a failure message; "" when
// every byte is within 1.
std::string WorstDifference(const RgbImage& fast, const RgbImage& wanted) {
  if (fast.width != wanted.width || fast.height != wanted.height ||
      fast.rgb.size() != wanted.rgb.size()) {
    return "sizes differ";
  }
  int worst = 0;
  size_t differ = 0, worst_at = 0;
  for (size_t i = 0; i < fast.rgb.size(); ++i) {
    const int difference = std::abs(fast.rgb[i] - wanted.rgb[i]);
    if (difference > 0) ++differ;
    if (difference > worst) worst = difference, worst_at = i;
  }
  if (worst <= 1) return "";
  const size_t pixel = worst_at / 3, width = static_cast<size_t>(fast.width);
  return "by " + std::to_string(worst) + " at x " + std::to_string(pixel % width) + ", y " +
         std::to_string(pixel / width) + ", channel " + std::to_string(worst_at % 3) + " (" +
         std::to_string(differ) + " bytes differ)";
}

TEST(ScrViewsTest, ResampledIsTheResamplersPictureWithinOne) {
  struct Size {
    int width, height;
  };
  for (const Named& picture : Pictures()) {
    for (const Size size :
         {Size{640, 480}, Size{640, 351}, Size{640, 1000}, Size{320, 240}, Size{1280, 960}}) {
      SCOPED_TRACE(picture.name + " at " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      const RgbImage fast = Resampled(picture.image, size.width, size.height);
      const RgbImage wanted = ToRgb(Resize(ToLinear(picture.image), size.width, size.height));
      EXPECT_EQ(WorstDifference(fast, wanted), "");
    }
  }
}

// A thumbnail shrunk straight from the indices against the resampler's of
// the linear picture, down to a single pixel, at the picture's own size
// (where the resampler still blurs sideways), and beyond, where it falls
// back to the resampler.
TEST(ScrViewsTest, ThumbnailFromIndicesIsTheResamplersWithinOne) {
  struct Size {
    int size;
    double shape;
  };
  // clang-format off
  const Size sizes[] = {
      {1,   4.0 / 3.0},
      {7,   4.0 / 3.0},
      {160, 4.0 / 3.0},
      {256, 4.0 / 3.0},
      {160, 1.0},
      {640, 640.0 / 350.0},
      {640, 4.0 / 3.0},
  };
  // clang-format on
  for (const Named& picture : Pictures()) {
    for (const Size size : sizes) {
      SCOPED_TRACE(picture.name + " at " + std::to_string(size.size) + ", shape " +
                   std::to_string(size.shape));
      EXPECT_EQ(WorstDifference(Thumbnail(picture.image, size.size, size.shape),
                                Thumbnail(ToLinear(picture.image), size.size, size.shape)),
                "");
    }
  }
}

TEST(ScrViewsTest, FourThirdsHasItsSize) {
  const std::vector<Named> pictures = Pictures();
  for (const int n : {1, 2}) {
    const RgbImage view = FourThirds(pictures.front().image, n);
    EXPECT_EQ(view.width, 640 * n);
    EXPECT_EQ(view.height, 480 * n);
  }
}

}  // namespace
}  // namespace convert
