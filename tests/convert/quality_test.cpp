// The quality of image -> SCR: after a slight blur, which forgives the
// pattern of dithering, the dithered picture must lie nearer the image than
// the plain nearest-colour mapping to the same best 16 EGA colours.
//
// With SCRCONV_QUALITY_DIR set, the test also leaves there each fitted image
// (NAME.fitted.png) and its palette (NAME.palette.png), and measures any
// NAME.other.png found there, a mapping made by another program, the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "convert/colour.h"
#include "convert/dither.h"
#include "convert/image_decoder.h"
#include "convert/image_to_scr.h"
#include "convert/png_encoder.h"
#include "convert/scr_codec.h"
#include "convert/screen_fit.h"
#include "ega/screen.h"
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
      const convert::IndexedImage picture{ega::kScreenWidth, ega::kScreenHeight,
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

// A night scene of 320 x 240, 4:3 so that no bars put black into the
// palette: a dark blue sky, ground in the dark greens #001700-#002400, a moon,
// and at the left a lit window and a red door, so that the palette holds
// reds. Every colour but the black-free ones is jittered by one step.
constexpr int kSceneGroundRow = 96;
convert::RgbImage NightScene() {
  convert::RgbImage image{320, 240, {}};
  uint32_t noise = 12345;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      noise = noise * 1103515245u + 12345u;
      const int jitter = static_cast<int>(noise >> 16 & 3) - 1;
      int r = 0, g = 0, b = 0;
      if (y < kSceneGroundRow) {
        r = 4 + y / 12, g = 8 + y / 8, b = 24 + y / 4;
      } else {
        g = 0x17 + (x / 8 + y / 6) % 14;
      }
      const int mx = x - 250, my = y - 40;
      if (mx * mx + my * my < 14 * 14) r = 0xE0, g = 0xE0, b = 0xC8;
      if (x >= 20 && x < 44 && y >= 130 && y < 150) r = 0xD0, g = 0x90, b = 0x30;
      if (x >= 60 && x < 72 && y >= 110 && y < 200) r = 0x90, g = 0x10, b = 0x10;
      for (const int v : {r, g, b}) {
        image.rgb.push_back(static_cast<uint8_t>(v > 0 ? std::clamp(v + jitter, 1, 255) : 0));
      }
    }
  }
  return image;
}

float Luminance(const Linear& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Dithered, a dark picture keeps its blacks: the darkest fifth of its pixels
// comes out with its mean linear luminance within 20 % of the image's (the
// error of dots brighter than a dark area once went lost and lifted it to
// twice that or more). Dithered or not, its dark greens stay green: no
// pixel of the ground away from the window and the door shows a colour with
// more red than green.
TEST(QualityTest, ADarkSceneKeepsItsBlacksAndItsGreens) {
  const fs::path dir = FreshTempDir("quality_dark");
  convert::WritePng(NightScene(), dir / "night.png");
  const convert::FittedPicture fitted =
      convert::FitToScreen(LinearOf(convert::DecodeImage(ReadFileBytes(dir / "night.png"))));
  ASSERT_FALSE(fitted.area.HasBars(ega::kScreenWidth, ega::kScreenHeight));
  std::vector<size_t> by_lightness(fitted.screen.pixels.size());
  for (size_t i = 0; i < by_lightness.size(); ++i) by_lightness[i] = i;
  std::sort(by_lightness.begin(), by_lightness.end(), [&](size_t x, size_t y) {
    return Luminance(fitted.screen.pixels[x]) < Luminance(fitted.screen.pixels[y]);
  });
  by_lightness.resize(by_lightness.size() / 5);
  double want = 0;
  for (const size_t i : by_lightness) want += Luminance(fitted.screen.pixels[i]);
  want /= static_cast<double>(by_lightness.size());
  // The ground right of the door, 10 screen pixels clear of it and of the sky.
  const int ground_top = (kSceneGroundRow * ega::kScreenHeight + 239) / 240 + 10;
  const int ground_left = 72 * 2 + 10;

  for (const std::string dither : {"fs", "none"}) {
    SCOPED_TRACE(dither);
    const convert::ScrPicture scr = Convert(dir / "night.png", dither, dir / "NIGHT.SCR");
    const LinearImage got = convert::ToLinear(scr.image);
    double mean = 0;
    for (const size_t i : by_lightness) mean += Luminance(got.pixels[i]);
    mean /= static_cast<double>(by_lightness.size());
    std::printf("night.png %s: darkest fifth %.5f, %.5f in the image\n", dither.c_str(), mean,
                want);
    if (dither == "fs") {
      EXPECT_NEAR(mean / want, 1.0, 0.2) << "darkest fifth " << mean << ", image " << want;
    }
    int reddish = 0;
    for (int y = ground_top; y < ega::kScreenHeight; ++y) {
      for (int x = ground_left; x < ega::kScreenWidth; ++x) {
        const Linear& c = got.pixels[static_cast<size_t>(y) * ega::kScreenWidth + x];
        reddish += c.r > c.g;
      }
    }
    EXPECT_EQ(reddish, 0) << "ground pixels with more red than green";
  }
  fs::remove_all(dir);
}

// The dark greens #001700-#002400, each as a field of its own, never turn into a
// colour with more red than green: mapped to the nearest colour of a palette
// with black or without, or dithered with one with black (which the palette
// search makes sure of where dithering needs it). The palettes hold the dark
// red #550000 (EGA 32) and the dark green #005500 (EGA 16).
TEST(QualityTest, DarkGreensNeverTurnRed) {
  constexpr std::array<uint8_t, 16> kWithBlack = {0,  32, 16, 8, 56, 4,  20, 2,
                                                  24, 36, 40, 7, 60, 62, 58, 63};
  std::array<uint8_t, 16> without_black = kWithBlack;
  without_black[0] = 5;  // #AA00AA
  struct Case {
    std::array<uint8_t, 16> palette;
    convert::Dither dither;
    const char* name;
  };
  const Case cases[] = {{kWithBlack, convert::Dither::kNone, "nearest, with black"},
                        {without_black, convert::Dither::kNone, "nearest, without black"},
                        {kWithBlack, convert::Dither::kFloydSteinberg, "dithered, with black"},
                        {kWithBlack, convert::Dither::kOrdered, "ordered, with black"}};
  for (int green = 0x17; green <= 0x24; ++green) {
    const Linear colour{0, convert::SrgbByteToLinear(static_cast<uint8_t>(green)), 0};
    // A field of 128 x 96 pixels, large enough for error diffusion to settle.
    convert::FittedPicture picture;
    picture.screen = {128, 96, std::vector<Linear>(128 * 96, colour)};
    picture.area = {0, 0, 128, 96};
    for (const Case& c : cases) {
      const std::vector<uint8_t> dots = convert::DitherToPalette(picture, c.palette, c.dither);
      int reddish = 0;
      for (const uint8_t a : dots) {
        const Linear& shown = convert::Ega().linear[c.palette[a]];
        reddish += shown.r > shown.g;
      }
      EXPECT_EQ(reddish, 0) << "#00" << std::hex << green << "00, " << c.name;
    }
  }
}

}  // namespace
}  // namespace scrview_test
