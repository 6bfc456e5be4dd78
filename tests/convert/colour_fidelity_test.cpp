// What image -> SCR keeps of a picture's colours: a grey picture stays grey
// under every palette and dither option, every palette colour earns its
// slot, white areas keep white, and the ordered pattern keeps each flat
// area's mean colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/colour.h"
#include "convert/dither.h"
#include "convert/image_decoder.h"
#include "convert/image_to_scr.h"
#include "convert/scr_codec.h"
#include "ega/screen.h"
#include "palette_choice.h"
#include "tests/support/machine_fixture.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;
using convert::Dither;
using convert::PaletteChoice;

const fs::path kFixtures = fs::path(SCRVIEW_SOURCE_DIR) / "tests" / "convert" / "fixtures";

convert::DecodedImage Image(int width, int height, std::vector<uint32_t> rgb) {
  convert::DecodedImage image;
  image.width = width, image.height = height, image.rgb = std::move(rgb);
  return image;
}

uint32_t Grey(int v) {
  const auto g = static_cast<uint32_t>(std::clamp(v, 0, 255));
  return g << 16 | g << 8 | g;
}

// Every grey from black to white across, 4:3 so that no bars fix black.
convert::DecodedImage GreyRamp() {
  std::vector<uint32_t> rgb;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 160; ++x) rgb.push_back(Grey(x * 255 / 159));
  }
  return Image(160, 120, std::move(rgb));
}

// The dark greys alone (0-0x55), square, between bars: where a dark red or
// cyan of nearer lightness once won over black and #555555.
convert::DecodedImage DarkRamp() {
  std::vector<uint32_t> rgb;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) rgb.push_back(Grey((x + y) * 0x55 / 198));
  }
  return Image(100, 100, std::move(rgb));
}

// The photograph of a cup of coffee turned grey (Rec. 709 luma).
convert::DecodedImage GreyPhotograph() {
  convert::DecodedImage photo = convert::DecodeImage(ReadFileBytes(kFixtures / "coffee_small.png"));
  for (uint32_t& c : photo.rgb) {
    const double r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    c = Grey(static_cast<int>(std::lround(0.2126 * r + 0.7152 * g + 0.0722 * b)));
  }
  return photo;
}

// A scan of printed text: rows of dark strokes on paper that is lit
// unevenly, with the scanner's noise.
convert::DecodedImage TextScan() {
  std::vector<uint32_t> rgb;
  uint32_t noise = 7;
  for (int y = 0; y < 180; ++y) {
    for (int x = 0; x < 240; ++x) {
      noise = noise * 1103515245u + 12345u;
      int v = 235 - x / 12 - y / 10 + static_cast<int>(noise >> 16 & 7) - 3;
      const bool line = y % 20 >= 6 && y % 20 < 16 && x >= 12 && x < 228;
      const bool stroke = (x % 9 < 2) || (y % 20 == 10 && x % 27 < 14) || ((x + y) % 11 == 0);
      if (line && stroke) v = 40 + static_cast<int>(noise >> 20 & 15);
      rgb.push_back(Grey(v));
    }
  }
  return Image(240, 180, std::move(rgb));
}

// A hue wheel of 320 x 240: hue by angle, saturation by distance from a
// white disc at its centre.
convert::DecodedImage HueWheel() {
  std::vector<uint32_t> rgb;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      const double dx = x - 159.5, dy = y - 119.5;
      const double saturation = std::clamp((std::hypot(dx, dy) - 20) / 95, 0.0, 1.0);
      const double sector = std::fmod(std::atan2(dy, dx) / (2 * M_PI) + 1, 1) * 6;
      uint32_t c = 0;
      for (const double shift : {0.0, 4.0, 2.0}) {
        const double hue = std::clamp(std::fabs(std::fmod(sector + shift, 6) - 3) - 1, 0.0, 1.0);
        const double v = 1 - saturation * (1 - hue);
        c = c << 8 | static_cast<uint32_t>(std::lround(v * 255));
      }
      rgb.push_back(c);
    }
  }
  return Image(320, 240, std::move(rgb));
}

// The default palette, as ConvertToScr gives it.
std::array<uint8_t, 16> DefaultPalette() {
  return convert::ConvertToScr(Image(4, 3, std::vector<uint32_t>(12, 0x123456)),
                               {Dither::kNone, PaletteChoice::kDefault})
      .colours;
}

struct Option {
  PaletteChoice palette;
  Dither dither;
  const char* name;
};
constexpr Option kOptions[] = {
    {PaletteChoice::kBest, Dither::kFloydSteinberg, "best, fs"},
    {PaletteChoice::kBest, Dither::kOrdered, "best, ordered"},
    {PaletteChoice::kBest, Dither::kNone, "best, none"},
    {PaletteChoice::kDefault, Dither::kFloydSteinberg, "default, fs"},
    {PaletteChoice::kDefault, Dither::kOrdered, "default, ordered"},
    {PaletteChoice::kDefault, Dither::kNone, "default, none"},
};

bool IsNeutral(uint32_t rgb) {
  return (rgb >> 16 & 0xFF) == (rgb >> 8 & 0xFF) && (rgb >> 8 & 0xFF) == (rgb & 0xFF);
}

TEST(ColourFidelityTest, AGreyPictureGivesOnlyGreysWithEveryPaletteAndDither) {
  const struct {
    const char* name;
    convert::DecodedImage image;
  } pictures[] = {{"grey ramp", GreyRamp()},
                  {"dark ramp between bars", DarkRamp()},
                  {"photograph turned grey", GreyPhotograph()},
                  {"text scan", TextScan()}};
  for (const auto& picture : pictures) {
    for (const Option& option : kOptions) {
      const convert::ScrConversion scr =
          convert::ConvertToScr(picture.image, {option.dither, option.palette});
      const std::array<uint32_t, 16> rgb = convert::PaletteRgb(scr.colours);
      int coloured = 0;
      for (const uint8_t a : scr.pixels) coloured += !IsNeutral(rgb[a]);
      EXPECT_EQ(coloured, 0) << picture.name << ", " << option.name << ": pixels not grey";
    }
  }
}

// A faint dark background, a night sky of sRGB (13, 15, 14) with noise of
// -2 to +1 in each channel, is shown in greys alone and keeps its luminance:
// both with the default palette and with the one the search chose for a
// photograph of such a sky, whose dark red #550000 and dark cyan #005555
// (for its stars) error diffusion once sprinkled over the whole background.
TEST(ColourFidelityTest, AFaintDarkBackgroundIsShownInGreysAlone) {
  convert::FittedPicture sky;
  sky.screen = {ega::kScreenWidth, ega::kScreenHeight, {}};
  sky.area = {0, 0, ega::kScreenWidth, ega::kScreenHeight};
  uint32_t noise = 1;
  auto jitter = [&noise](int v) {
    noise = noise * 1103515245u + 12345u;
    return static_cast<uint32_t>(v + static_cast<int>(noise >> 16 & 3) - 2);
  };
  double want_luminance = 0;
  for (size_t i = 0; i < ega::kScreenPixels; ++i) {
    const convert::Linear c = convert::RgbToLinear(jitter(13) << 16 | jitter(15) << 8 | jitter(14));
    want_luminance += 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
    sky.screen.pixels.push_back(c);
  }
  want_luminance /= ega::kScreenPixels;
  const struct {
    const char* name;
    std::array<uint8_t, 16> colours;
  } palettes[] = {{"night sky",
                   {0x00, 0x08, 0x18, 0x38, 0x20, 0x28, 0x04, 0x31, 0x1C, 0x15, 0x07, 0x2E, 0x23,
                    0x2B, 0x1F, 0x3F}},
                  {"default", DefaultPalette()}};
  const struct {
    Dither dither;
    const char* name;
  } dithers[] = {{Dither::kFloydSteinberg, "fs"}, {Dither::kOrdered, "ordered"}};
  for (const auto& palette : palettes) {
    const std::array<uint32_t, 16> rgb = convert::PaletteRgb(palette.colours);
    for (const auto& dither : dithers) {
      const std::vector<uint8_t> dots =
          convert::DitherToPalette(sky, palette.colours, dither.dither);
      int coloured = 0;
      double got_luminance = 0;
      for (const uint8_t a : dots) {
        coloured += !IsNeutral(rgb[a]);
        const convert::Linear& c = convert::Ega().linear[palette.colours[a]];
        got_luminance += 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
      }
      got_luminance /= ega::kScreenPixels;
      EXPECT_EQ(coloured, 0) << palette.name << ", " << dither.name << ": pixels not grey";
      // A tenth of the sky's luminance, 0.0004 in linear light.
      EXPECT_NEAR(got_luminance, want_luminance, want_luminance / 10)
          << palette.name << ", " << dither.name;
    }
  }
}

// Each attribute that some pixel shows, or that repeats the colour of one
// that does: no stray colour that the picture does not use.
TEST(ColourFidelityTest, EveryPaletteSlotIsUsedOrRepeatsAColour) {
  const struct {
    const char* name;
    convert::DecodedImage image;
  } pictures[] = {
      {"grey ramp", GreyRamp()},
      {"text scan", TextScan()},
      {"hue wheel", HueWheel()},
      {"photograph", convert::DecodeImage(ReadFileBytes(kFixtures / "coffee_small.png"))},
      {"two colours", Image(64, 48, std::vector<uint32_t>(64 * 48, 0x3366CC))}};
  for (const auto& picture : pictures) {
    for (const Option& option : kOptions) {
      if (option.palette != PaletteChoice::kBest) continue;
      const convert::ScrConversion scr =
          convert::ConvertToScr(picture.image, {option.dither, option.palette});
      std::array<bool, 16> used{};
      for (const uint8_t a : scr.pixels) used[a] = true;
      for (int a = 0; a < 16; ++a) {
        bool repeats = false;
        for (int b = 0; b < 16; ++b)
          repeats |= b != a && used[b] && scr.colours[b] == scr.colours[a];
        EXPECT_TRUE(used[a] || repeats) << picture.name << ", " << option.name << ": attribute "
                                        << a << " (EGA " << int{scr.colours[a]} << ") unused";
      }
    }
  }
}

// A white area keeps white: the palette holds it, and it shows the area.
TEST(ColourFidelityTest, APictureWithAWhiteAreaKeepsWhite) {
  convert::DecodedImage photo = convert::DecodeImage(ReadFileBytes(kFixtures / "coffee_small.png"));
  // A white label of a tenth of the photograph's width and height.
  const int label_x = photo.width / 10, label_y = photo.height / 10;
  for (int y = label_y; y < 2 * label_y; ++y) {
    for (int x = label_x; x < 2 * label_x; ++x)
      photo.rgb[static_cast<size_t>(y) * photo.width + x] = 0xFFFFFF;
  }
  const convert::ScreenArea photo_area = convert::FitArea(photo.width, photo.height);
  const struct {
    const char* name;
    convert::DecodedImage image;
    // The white area on the screen, well inside.
    int x0, y0, x1, y1;
  } pictures[] = {
      {"hue wheel", HueWheel(), 320 - 20, 175 - 10, 320 + 20, 175 + 10},
      {"photograph with a white label", photo, photo_area.x + photo_area.width / 10 + 4,
       photo_area.y + photo_area.height / 10 + 4, photo_area.x + photo_area.width / 5 - 4,
       photo_area.y + photo_area.height / 5 - 4},
  };
  for (const auto& picture : pictures) {
    for (const Option& option : kOptions) {
      if (option.palette != PaletteChoice::kBest) continue;
      const convert::ScrConversion scr =
          convert::ConvertToScr(picture.image, {option.dither, option.palette});
      int white = 0, all = 0;
      for (int y = picture.y0; y < picture.y1; ++y) {
        for (int x = picture.x0; x < picture.x1; ++x) {
          white += scr.colours[scr.pixels[static_cast<size_t>(y) * ega::kScreenWidth + x]] == 63;
          ++all;
        }
      }
      EXPECT_EQ(white, all) << picture.name << ", " << option.name << ": white pixels";
    }
  }
}

// Ordered dithering keeps the mean colour of each flat area: over whole
// 8 x 8 tiles of its pattern, the mean of the dots in linear light lies
// within 0.03 of the area's colour in OKLab (3 % of the step from black to
// white; the worst of these areas comes to 0.023). Each colour lies within
// reach of the palette's mixes, with the default palette and with the best
// one for the picture. The last two are nearly black and faintly tinted,
// shown in greys alone: their tint is within the bound too.
TEST(ColourFidelityTest, OrderedDitheringKeepsEachFlatAreasMeanColour) {
  const uint32_t kAreas[] = {0xE5D0AA, 0x3A2A20, 0x8FB0E0, 0x777777, 0x0D0F0E,
                             0xE07020, 0x204030, 0xF4F0E8, 0x1A1A40, 0x12100F};
  constexpr int kColumns = 5;
  constexpr int kSide = 80;  // pixels of each area, 10 x 10 tiles
  convert::FittedPicture picture;
  picture.screen = {
      ega::kScreenWidth, ega::kScreenHeight,
      std::vector<convert::Linear>(static_cast<size_t>(ega::kScreenWidth) * ega::kScreenHeight)};
  picture.area = {0, 0, ega::kScreenWidth, ega::kScreenHeight};
  for (int y = 0; y < ega::kScreenHeight; ++y) {
    for (int x = 0; x < ega::kScreenWidth; ++x) {
      const size_t area = static_cast<size_t>(std::min(y / kSide, 1) * kColumns +
                                              std::min(x / kSide, kColumns - 1));
      picture.screen.pixels[static_cast<size_t>(y) * ega::kScreenWidth + x] =
          convert::RgbToLinear(kAreas[area]);
    }
  }
  const struct {
    const char* name;
    std::array<uint8_t, 16> colours;
  } palettes[] = {{"default", DefaultPalette()}, {"best", convert::ChooseBestPalette(picture)}};
  for (const auto& palette : palettes) {
    const std::vector<uint8_t> dots =
        convert::DitherToPalette(picture, palette.colours, Dither::kOrdered);
    for (int area = 0; area < 2 * kColumns; ++area) {
      const int x0 = area % kColumns * kSide, y0 = area / kColumns * kSide;
      convert::Linear sum;
      for (int y = y0; y < y0 + kSide; ++y) {
        for (int x = x0; x < x0 + kSide; ++x) {
          const convert::Linear& c =
              convert::Ega()
                  .linear[palette.colours[dots[static_cast<size_t>(y) * ega::kScreenWidth + x]]];
          sum.r += c.r, sum.g += c.g, sum.b += c.b;
        }
      }
      const float n = kSide * kSide;
      const convert::Lab got = convert::LinearToOklab({sum.r / n, sum.g / n, sum.b / n});
      const convert::Lab want = convert::LinearToOklab(convert::RgbToLinear(kAreas[area]));
      EXPECT_LT(std::sqrt(convert::DistanceSquared(got, want)), 0.03f)
          << palette.name << " palette, #" << std::hex << kAreas[area];
    }
  }
}

}  // namespace
}  // namespace scrview_test
