/*
 * Checks how ScreenImageScaler enlarges or shrinks a 640-wide image. At whole multiples each
 * output pixel must equal its source pixel; at other sizes only a narrow seam between two colours
 * may be mixed. Scaled runs the scaler into a fresh buffer, and each test keeps one scaler for its
 * whole list of sizes, so nothing left from one size may disturb the next.
 */
#include "screen_image_scaler.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace frontend {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlue = 0x0000AA;

// A 640-wide screen image: white left of column `edge`, blue from it on.
platform::ScreenImage TwoColourImage(int height, int edge) {
  platform::ScreenImage image;
  image.width = 640;
  image.height = height;
  image.pixels.resize(static_cast<size_t>(640 * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < 640; ++x)
      image.pixels[static_cast<size_t>(y * 640 + x)] = x < edge ? kWhite : kBlue;
  }
  return image;
}

std::vector<uint32_t> Scaled(ScreenImageScaler& scaler, const platform::ScreenImage& image, int w,
                             int h) {
  // Prefilled with 0xDEAD, so that an output pixel the scaler skips shows as wrong.
  std::vector<uint32_t> out(static_cast<size_t>(w * h), 0xDEAD);
  scaler.Scale(image, w, h, out.data(), static_cast<size_t>(w));
  return out;
}

TEST(ScreenImageScalerTest, WholeMultiplesRepeatEachPixelExactly) {
  platform::ScreenImage image;
  image.width = 640;
  image.height = 350;
  for (int i = 0; i < 640 * 350; ++i)
    image.pixels.push_back(static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF);
  ScreenImageScaler scaler;
  for (const auto& [w, h] :
       std::vector<std::pair<int, int>>{{640, 350}, {1280, 700}, {640, 700}, {1920, 1050}}) {
    const std::vector<uint32_t> out = Scaled(scaler, image, w, h);
    // The factors may differ: 640 x 700 has kx = 1 and ky = 2. At 1920 x 1050 both are 3, and
    // output pixel (5, 4) must equal image pixel (1, 1).
    const int kx = w / 640, ky = h / 350;
    // Counted, so that a broken scaler gives one failure per size and not one per pixel.
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        wrong += out[static_cast<size_t>(y * w + x)] !=
                 image.pixels[static_cast<size_t>((y / ky) * 640 + x / kx)];
      }
    }
    EXPECT_EQ(wrong, 0) << "at " << w << " x " << h;
  }
}

TEST(ScreenImageScalerTest, OtherSizesSoftenOnlyTheEdgesBetweenPixels) {
  struct Row {
    int image_height, width, height;
  };
  const std::vector<Row> rows = {
      {350, 1280, 960}, {350, 800, 600}, {400, 1280, 960}, {350, 320, 240}, {350, 1366, 768},
  };
  ScreenImageScaler scaler;
  for (const Row& row : rows) {
    const std::string shown = std::to_string(row.image_height) + " rows at " +
                              std::to_string(row.width) + " x " + std::to_string(row.height);
    // Column 320 is the middle of the image, so the edge belongs at width / 2, a whole column for
    // these widths: 683 of 1366.
    const std::vector<uint32_t> out =
        Scaled(scaler, TwoColourImage(row.image_height, 320), row.width, row.height);
    std::set<uint32_t> first_row(out.begin(), out.begin() + row.width);
    int mixed_columns = 0;
    for (int x = 0; x < row.width; ++x) {
      const uint32_t pixel = out[static_cast<size_t>(x)];
      mixed_columns += pixel != kWhite && pixel != kBlue;
      // Every row alike: the picture has no horizontal edge.
      for (int y = 1; y < row.height; ++y) {
        ASSERT_EQ(out[static_cast<size_t>(y * row.width + x)], pixel) << shown << ", column " << x;
      }
      // White, then blue, left to right.
      if (x < row.width / 2 - 2) {
        // Two columns on either side of the middle are left open here: at 1366, columns 681 to 685
        // may hold either colour or a mixture.
        EXPECT_EQ(pixel, kWhite) << shown << ", column " << x;
      } else if (x > row.width / 2 + 2) {
        EXPECT_EQ(pixel, kBlue) << shown << ", column " << x;
      }
    }
    // Bounds the blur over the whole width, including the columns left open above.
    EXPECT_LE(mixed_columns, 1) << shown;
  }
}

}  // namespace
}  // namespace frontend
