#include "frontend/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

namespace frontend {
namespace {

namespace fs = std::filesystem;

TEST(PngWriterTest, WritesEveryPixelAsRgb) {
  for (const int height : {350, 400}) {
    SCOPED_TRACE("height " + std::to_string(height));
    platform::Frame frame{640, height, {}};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < 640; ++x) {
        // Red, green and blue all differ, so a swapped channel or row shows.
        frame.pixels.push_back(
            static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x + 3 * y) & 0xFF)));
      }
    }
    const fs::path file = fs::temp_directory_path() / "scrview_png_writer_test.png";
    WritePng(frame, file);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str())) << image.message;
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, static_cast<png_uint_32>(height));
    EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));  // 3 channels, no alpha
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
      const uint32_t got =
          uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
      ASSERT_EQ(got, frame.pixels[i]) << "pixel " << i % 640 << "," << i / 640;
    }
    fs::remove(file);
  }
}

TEST(PngWriterTest, UnwritableFileIsAClearError) {
  platform::Frame frame{640, 350, std::vector<uint32_t>(640 * 350)};
  const fs::path file = fs::temp_directory_path() / "scrview_no_such_dir" / "x.png";
  try {
    WritePng(frame, file);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
  }
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace frontend
