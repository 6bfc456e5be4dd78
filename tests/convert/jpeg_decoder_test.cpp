// JPEG files decoded shrunk for the screen by libjpeg, in each colour space,
// and the broken files it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "convert/image_decoder.h"
#include "convert/image_to_scr.h"
#include "tests/support/machine_fixture.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

const fs::path kJpegs = fs::path(SCRVIEW_SOURCE_DIR) / "tests" / "convert" / "fixtures" / "jpeg";

enum class Size { kFull, kForScreen };

int Channel(uint32_t rgb, int shift) { return static_cast<int>(rgb >> shift & 0xFF); }

TEST(JpegDecoderTest, EachFileGivesItsSizeOrItsReason) {
  struct Case {
    std::string file;
    Size size;
    int width, height;  // as decoded
    int file_width, file_height;
    std::string error;  // the reason's start, when refused
  };
  const std::vector<Case> cases = {
      // 1600 x 1200 fills 640 x 350 and needs 960 x 525: 5/8 is the least scale.
      {"large.jpg", Size::kForScreen, 1000, 750, 1600, 1200, ""},
      {"large.jpg", Size::kFull, 1600, 1200, 1600, 1200, ""},
      {"small.jpg", Size::kForScreen, 64, 48, 64, 48, ""},
      {"gray.jpg", Size::kForScreen, 64, 48, 64, 48, ""},
      {"progressive.jpg", Size::kForScreen, 64, 48, 64, 48, ""},
      {"cmyk.jpg", Size::kForScreen, 64, 48, 64, 48, ""},
      {"truncated.jpg", Size::kForScreen, 0, 0, 0, 0, "Premature end of JPEG file"},
      {"zero_height.jpg", Size::kForScreen, 0, 0, 0, 0, "Empty JPEG image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + (c.size == Size::kFull ? " at full size" : " for the screen"));
    const std::string bytes = ReadFileBytes(kJpegs / c.file);
    const convert::LeastSize least =
        c.size == Size::kFull ? convert::LeastSize{} : convert::LeastSizeForScreen;
    if (!c.error.empty()) {
      try {
        convert::DecodeImage(bytes, "jpg", least);
        ADD_FAILURE() << "decoded";
      } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind(c.error, 0), 0u) << error.what();
      }
      continue;
    }
    const convert::DecodedImage image = convert::DecodeImage(bytes, "jpg", least);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.file_width, c.file_width);
    EXPECT_EQ(image.file_height, c.file_height);
    EXPECT_EQ(image.rgb.size(), static_cast<size_t>(c.width) * c.height);
    for (const uint32_t rgb : image.rgb) ASSERT_EQ(rgb >> 24, 0u) << "0xRRGGBB";
  }
}

// The same small picture stored four ways decodes to nearly the same colours:
// the channel order, the grey expansion and the inks are right.
TEST(JpegDecoderTest, EveryKindShowsTheSameColours) {
  const convert::DecodedImage plain = convert::DecodeImage(ReadFileBytes(kJpegs / "small.jpg"));
  for (const std::string file : {"progressive.jpg", "cmyk.jpg", "gray.jpg"}) {
    SCOPED_TRACE(file);
    const convert::DecodedImage other = convert::DecodeImage(ReadFileBytes(kJpegs / file));
    ASSERT_EQ(other.rgb.size(), plain.rgb.size());
    const bool grey = file == "gray.jpg";
    double difference = 0;
    for (size_t i = 0; i < plain.rgb.size(); ++i) {
      const uint32_t p = plain.rgb[i], o = other.rgb[i];
      if (grey) {
        ASSERT_TRUE(Channel(o, 16) == Channel(o, 8) && Channel(o, 8) == Channel(o, 0));
        const int luma = (Channel(p, 16) * 299 + Channel(p, 8) * 587 + Channel(p, 0) * 114) / 1000;
        difference += std::abs(luma - Channel(o, 0));
        continue;
      }
      for (const int shift : {16, 8, 0})
        difference += std::abs(Channel(p, shift) - Channel(o, shift));
    }
    EXPECT_LT(difference / static_cast<double>(plain.rgb.size() * (grey ? 1 : 3)), 8.0);
  }
}

}  // namespace
}  // namespace scrview_test
