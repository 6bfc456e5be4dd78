// The quality of image -> SCR: after a slight blur, which forgives the
// pattern of dithering, the dithered picture must lie nearer the image than
// the plain nearest-colour mapping to the same best 16 EGA colours.
//
// With SCRCONV_QUALITY_DIR set, the test also leaves there each fitted image
// (NAME.fitted.png) and its palette (NAME.palette.png), and measures any
// NAME.other.png found there, a mapping made by another program, the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "convert/image_decoder.h"
#include "convert/image_to_scr.h"
#include "convert/png_encoder.h"
#include "convert/scr_codec.h"
#include "convert/screen_fit.h"
#include "tests/e2e/run_scrview.h"
#include "tests/support/machine_fixture.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;
using convert::Linear;
using convert::LinearImage;

const fs::path kFixtures = fs::path(SCRVIEW_SOURCE_DIR) / "tests" / "convert" / "fixtures";

LinearImage Blur(const LinearImage& image) {
  constexpr int kRadius = 3;
  constexpr float kSigma = 1.0f;
  float weights[2 * kRadius + 1];
  float total = 0;
  for (int i = -kRadius; i <= kRadius; ++i) {
    total += weights[i + kRadius] = std::exp(-static_cast<float>(i * i) / (2 * kSigma * kSigma));
  }
  for (float& w : weights) w /= total;
  auto pass = [&](const LinearImage& in, int dx, int dy) {
    LinearImage out = in;
    for (int y = 0; y < in.height; ++y) {
      for (int x = 0; x < in.width; ++x) {
        Linear sum;
        for (int i = -kRadius; i <= kRadius; ++i) {
          const int sx = std::clamp(x + i * dx, 0, in.width - 1);
          const int sy = std::clamp(y + i * dy, 0, in.height - 1);
          const Linear& c = in.pixels[static_cast<size_t>(sy) * in.width + sx];
          const float w = weights[i + kRadius];
          sum.r += w * c.r, sum.g += w * c.g, sum.b += w * c.b;
        }
        out.pixels[static_cast<size_t>(y) * in.width + x] = sum;
      }
    }
    return out;
  };
  return pass(pass(image, 1, 0), 0, 1);
}

// Mean OKLab distance between the blurred pictures.
double BlurredError(const LinearImage& want, const LinearImage& got) {
  const LinearImage a = Blur(want), b = Blur(got);
  double sum = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    sum += std::sqrt(convert::DistanceSquared(convert::LinearToOklab(a.pixels[i]),
                                              convert::LinearToOklab(b.pixels[i])));
  }
  return sum / static_cast<double>(a.pixels.size());
}

LinearImage LinearOf(const convert::DecodedImage& image) {
  LinearImage out{image.width, image.height, {}};
  for (const uint32_t rgb : image.rgb) out.pixels.push_back(convert::RgbToLinear(rgb));
  return out;
}

convert::ScrPicture Convert(const fs::path& image, const std::string& dither, const fs::path& out) {
  const RunResult r = RunCommand(
      ScrconvBinary(), {"--dither", dither, "--palette", "best", image.string(), out.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  return convert::DecodeScr(ReadFileBytes(out));
}

// A smooth diagonal ramp through many hues, the hardest case for 16 colours.
fs::path WriteRamp(const fs::path& dir) {
  convert::RgbImage ramp{320, 240, {}};
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      ramp.rgb.push_back(static_cast<uint8_t>(x * 255 / 319));
      ramp.rgb.push_back(static_cast<uint8_t>(y * 255 / 239));
      ramp.rgb.push_back(static_cast<uint8_t>(255 - (x + y) * 255 / 558));
    }
  }
  convert::WritePng(ramp, dir / "ramp.png");
  return dir / "ramp.png";
}

TEST(QualityTest, DitheringComesNearerThanTheNearestColour) {
  const fs::path dir = FreshTempDir("quality");
  const char* report_dir = std::getenv("SCRCONV_QUALITY_DIR");
  for (const fs::path& image :
       {kFixtures / "known.png", kFixtures / "coffee_small.png", WriteRamp(dir)}) {
    SCOPED_TRACE(image.filename().string());
    const convert::FittedPicture fitted =
        convert::FitToScreen(LinearOf(convert::DecodeImage(ReadFileBytes(image))));
    const convert::ScrPicture fs_picture = Convert(image, "fs", dir / "FS.SCR");
    const convert::ScrPicture nearest = Convert(image, "none", dir / "NEAREST.SCR");
    ASSERT_EQ(fs_picture.colours, nearest.colours) << "the same best palette both ways";
    const double fs_error = BlurredError(fitted.screen, convert::ToLinear(fs_picture.image));
    const double nearest_error = BlurredError(fitted.screen, convert::ToLinear(nearest.image));
    EXPECT_LT(fs_error, nearest_error);
    std::printf("%s: blurred error %.4f dithered, %.4f nearest colour\n", image.filename().c_str(),
                fs_error, nearest_error);
    if (report_dir != nullptr) {
      const fs::path stem = fs::path(report_dir) / image.stem();
      convert::WritePng(convert::ToRgb(fitted.screen), stem.string() + ".fitted.png");
      convert::IndexedImage palette{16, 1, fs_picture.image.palette, {}};
      for (uint8_t i = 0; i < 16; ++i) palette.pixels.push_back(i);
      convert::WritePng(palette, stem.string() + ".palette.png");
      const fs::path other = stem.string() + ".other.png";
      if (fs::exists(other)) {
        const auto decoded = convert::DecodeImage(ReadFileBytes(other));
        std::printf("%s: blurred error %.4f for %s\n", image.filename().c_str(),
                    BlurredError(fitted.screen, LinearOf(decoded)), other.c_str());
      }
    }
  }
  fs::remove_all(dir);
}

// A JPEG decoded shrunk by libjpeg's scaled DCT, as scrconv decodes a large
// photograph, converts nearly as well as from its full-size pixels: judged
// against the picture fitted from the full size, the blurred error of the
// conversion grows by at most 3 per cent. SCRCONV_QUALITY_PHOTO names a
// further JPEG to judge.
TEST(QualityTest, AJpegDecodedShrunkConvertsAsWellAsAtFullSize) {
  std::vector<fs::path> photos = {kFixtures / "jpeg" / "large.jpg"};
  if (const char* named = std::getenv("SCRCONV_QUALITY_PHOTO")) photos.emplace_back(named);
  const convert::ImageOptions options{convert::Dither::kFloydSteinberg,
                                      convert::PaletteChoice::kBest};
  for (const fs::path& photo : photos) {
    SCOPED_TRACE(photo.string());
    const std::string bytes = ReadFileBytes(photo);
    const convert::DecodedImage full = convert::DecodeImage(bytes);
    const convert::DecodedImage shrunk =
        convert::DecodeImage(bytes, "", convert::LeastSizeForScreen);
    ASSERT_LT(shrunk.width, full.width) << "decoded shrunk";
    const convert::FittedPicture fitted = convert::FitToScreen(LinearOf(full));
    auto error_of = [&](const convert::DecodedImage& image) {
      const convert::ScrConversion scr = convert::ConvertToScr(image, options);
      const convert::IndexedImage picture{convert::kScrWidth, convert::kScrHeight,
                                          convert::PaletteRgb(scr.colours), scr.pixels};
      return BlurredError(fitted.screen, convert::ToLinear(picture));
    };
    const double full_error = error_of(full), shrunk_error = error_of(shrunk);
    EXPECT_LE(shrunk_error, full_error * 1.03);
    std::printf("%s: blurred error %.4f decoded %d x %d, %.4f decoded %d x %d\n",
                photo.filename().c_str(), full_error, full.width, full.height, shrunk_error,
                shrunk.width, shrunk.height);
  }
}

}  // namespace
}  // namespace scrview_test
