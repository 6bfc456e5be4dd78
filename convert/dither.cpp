#include "convert/dither.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace convert {
namespace {

struct Palette {
  std::array<Linear, 16> linear{};
  // The judging space a channel at a time, so that the 16 differences are
  // computed side by side.
  std::array<float, 16> l{}, a{}, b{};
  std::array<bool, 16> neutral{};  // black, #555555, #AAAAAA or white
  // The span of the palette's greys in linear light; empty without one.
  float grey_low = 1, grey_high = 0;
};

Palette MakePalette(const std::array<uint8_t, 16>& colours) {
  Palette p;
  for (int k = 0; k < 16; ++k) {
    const int ega = colours[k] & 63;
    p.linear[k] = Ega().linear[ega];
    const Lab& lab = Ega().lab[ega];
    p.l[k] = lab.l, p.a[k] = lab.a, p.b[k] = lab.b;
    p.neutral[k] = IsNeutralEga(ega);
    if (p.neutral[k]) {
      p.grey_low = std::min(p.grey_low, p.linear[k].r);
      p.grey_high = std::max(p.grey_high, p.linear[k].r);
    }
  }
  return p;
}

// A grey that a mix of the palette's greys can show.
bool AmongGreys(const Palette& palette, const Linear& c) {
  return c.r == c.g && c.g == c.b && c.r >= palette.grey_low && c.r <= palette.grey_high;
}

// The nearest palette colour, chroma and hue weighed `chroma_weight` times
// against lightness, and more near the grey axis (NeutralChromaWeight). A
// grey that lies between two of the palette's greys is shown by one of
// them: error diffusion and the ordered pattern then carry no hue into a
// grey picture, which therefore comes out in greys alone. (A grey beyond
// them is not: its error, which no grey would lower, held a light cream sky
// in #AAAAAA.)
int Nearest(const Palette& palette, const Linear& c, float chroma_weight = 1.0f) {
  const Lab lab = LinearToJudged(c);
  const float weight = NeutralChromaWeight(lab, chroma_weight);
  const bool greys_only = AmongGreys(palette, c);
  std::array<float, 16> d{};
  for (size_t k = 0; k < 16; ++k) {
    const float dl = lab.l - palette.l[k], da = lab.a - palette.a[k], db = lab.b - palette.b[k];
    d[k] = dl * dl + weight * (da * da + db * db);
  }
  int best = 0;
  float best_d = std::numeric_limits<float>::max();
  for (int k = 0; k < 16; ++k) {
    if (greys_only && !palette.neutral[k]) continue;
    if (d[k] < best_d) best_d = d[k], best = k;
  }
  return best;
}

// A nearly black, nearly grey colour: less luminance than kNearBlackLuminance
// (sRGB 20 grey) and a chroma under kNearNeutralSaturation of its OKLab
// lightness. Dithered in colour, such an area, a faint night sky, came out
// as a sprinkle of dark red and dark cyan dots, each pair mixing to grey but
// each dot showing its hue; shown by the palette's greys, it keeps its
// luminance and loses only a tint too faint to see there. (Up to sRGB 25 the
// measured error fell further, but the dark slate of a road lost its blue.)
constexpr float kNearBlackLuminance = 0.006f;
constexpr float kNearNeutralSaturation = 0.1f;

float Luminance(const Linear& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

bool NearBlackNeutral(const Linear& c) {
  if (Luminance(c) >= kNearBlackLuminance) return false;
  const Lab lab = LinearToOklab(c);
  return lab.a * lab.a + lab.b * lab.b <
         kNearNeutralSaturation * kNearNeutralSaturation * lab.l * lab.l;
}

// The grey of the same luminance, which Nearest and the ordered pattern show
// in the palette's greys alone when they span it.
Linear GreyOf(const Linear& c) {
  const float y = Luminance(c);
  return {y, y, y};
}

// The nearest colours (by plain difference) of the wanted colours met so far,
// each judged once for its cell: the conversion to the judging space, in the
// serial chain of error diffusion, took most of its time. Error diffusion
// keeps the exact error of each dot, so a choice made for the cell's centre
// costs nothing that it does not carry on. A channel's cells are its sRGB
// value cut to 6 bits and, below 0 (as far as kErrorMargin), 8 coarser ones:
// a choice blind to a wanted colour's negative part let that part pile up
// until the margin cut it off, and the lost error lifted dark areas.
class NearestCache {
 public:
  explicit NearestCache(const Palette& palette)
      : palette_(palette), nearest_(kLevels * kLevels * kLevels, kUnknown) {}

  int Nearest(const Linear& c) {
    const size_t key = (Level(c.r) * kLevels + Level(c.g)) * kLevels + Level(c.b);
    uint8_t& known = nearest_[key];
    if (known == kUnknown) {
      known = static_cast<uint8_t>(
          convert::Nearest(palette_, {Centre(key / (kLevels * kLevels)),
                                      Centre(key / kLevels % kLevels), Centre(key % kLevels)}));
    }
    return known;
  }

 private:
  static constexpr size_t kBelow = 8, kLevels = kBelow + 64;
  static constexpr int kBelowStep = 12;  // sRGB values of a negative cell: 8 of them reach 0.1
  static constexpr uint8_t kUnknown = 0xFF;

  static size_t Level(float v) {
    if (v >= 0) return kBelow + (LinearToSrgbByte(v) >> 2);
    const int down = LinearToSrgbByte(-v) / kBelowStep;
    return kBelow - 1 - static_cast<size_t>(std::min(down, static_cast<int>(kBelow) - 1));
  }
  static float Centre(size_t level) {
    static const std::array<float, kLevels> centres = [] {
      auto linear = [](float srgb) {
        srgb /= 255;
        return srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f);
      };
      std::array<float, kLevels> t{};
      for (size_t i = 0; i < kBelow; ++i) {
        t[i] = -linear(static_cast<float>((kBelow - 1 - i) * kBelowStep) + kBelowStep / 2.0f);
      }
      for (size_t i = 0; i < 64; ++i) t[kBelow + i] = linear(static_cast<float>(i) * 4 + 1.5f);
      return t;
    }();
    return centres[level];
  }

  const Palette& palette_;
  std::vector<uint8_t> nearest_;
};

// How far beyond 0-1 the colour wanted with its carried error may go. Clamped
// at 0, the error of every dot brighter than a dark area was lost, which
// lifted dark pictures towards grey (their darkest fifth came out twice as
// bright or more); left free, error piles up in colours that no mix of the
// palette reaches.
constexpr float kErrorMargin = 0.1f;
float WithMargin(float v) { return std::min(std::max(v, -kErrorMargin), 1.0f + kErrorMargin); }

void FloydSteinberg(const FittedPicture& picture, const Palette& palette,
                    std::vector<uint8_t>& out) {
  const ScreenArea& area = picture.area;
  const auto stride = static_cast<size_t>(picture.screen.width);
  NearestCache cache(palette);
  // Error rows with a guard pixel at each end.
  std::vector<Linear> current(static_cast<size_t>(area.width) + 2), next(current.size());
  for (int row = 0; row < area.height; ++row) {
    const bool left_to_right = row % 2 == 0;
    const int step = left_to_right ? 1 : -1;
    std::fill(next.begin(), next.end(), Linear{});
    for (int i = 0; i < area.width; ++i) {
      const int col = left_to_right ? i : area.width - 1 - i;
      const size_t at = static_cast<size_t>(area.y + row) * stride + area.x + col;
      const Linear& source = picture.screen.pixels[at];
      const Linear& carried = current[col + 1];
      Linear want{WithMargin(source.r + carried.r), WithMargin(source.g + carried.g),
                  WithMargin(source.b + carried.b)};
      // A nearly black, nearly grey pixel wants a grey: the hue of the error
      // carried into it is dropped there rather than shown as coloured dots.
      if (NearBlackNeutral(source)) want = GreyOf(want);
      const int k = cache.Nearest(want);
      out[at] = static_cast<uint8_t>(k);
      const Linear e{want.r - palette.linear[k].r, want.g - palette.linear[k].g,
                     want.b - palette.linear[k].b};
      auto spread = [&e](Linear& to, float share) {
        to.r += e.r * share, to.g += e.g * share, to.b += e.b * share;
      };
      spread(current[col + 1 + step], 7.0f / 16);
      spread(next[col + 1 - step], 3.0f / 16);
      spread(next[col + 1], 5.0f / 16);
      spread(next[col + 1 + step], 1.0f / 16);
    }
    std::swap(current, next);
  }
}

// The classic 8 x 8 threshold matrix.
constexpr size_t kPatternDots = 64;
constexpr std::array<std::array<uint8_t, 8>, 8> kBayer = {{{0, 32, 8, 40, 2, 34, 10, 42},
                                                           {48, 16, 56, 24, 50, 18, 58, 26},
                                                           {12, 44, 4, 36, 14, 46, 6, 38},
                                                           {60, 28, 52, 20, 62, 30, 54, 22},
                                                           {3, 35, 11, 43, 1, 33, 9, 41},
                                                           {51, 19, 59, 27, 49, 17, 57, 25},
                                                           {15, 47, 7, 39, 13, 45, 5, 37},
                                                           {63, 31, 55, 23, 61, 29, 53, 21}}};

// The 64 dots of the ordered pattern for each colour wanted: picked one
// after another as the nearest in linear light to the colour wanted plus the
// error of the dots before it, so that their mix comes to the colour (as
// error diffusion's does, where a mix of the nearest two colours alone
// shifted hues: light cream turned pink; nearest in the judging space, the
// mix strayed twice as far), then sorted by lightness, so that the threshold
// matrix spreads them as a Bayer pattern. A grey among the palette's greys
// takes greys alone. The list is made once for each colour wanted, at 8 bits
// a channel in sRGB.
class PatternCache {
 public:
  explicit PatternCache(const Palette& palette) : palette_(palette) {}

  const std::array<uint8_t, kPatternDots>& Dots(const Linear& c) {
    const uint8_t r = LinearToSrgbByte(c.r), g = LinearToSrgbByte(c.g), b = LinearToSrgbByte(c.b);
    const uint32_t key = static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
    const auto [at, added] = index_.try_emplace(key, static_cast<uint32_t>(lists_.size()));
    if (added)
      lists_.push_back(Make({SrgbByteToLinear(r), SrgbByteToLinear(g), SrgbByteToLinear(b)}));
    return lists_[at->second];
  }

 private:
  std::array<uint8_t, kPatternDots> Make(const Linear& goal) {
    std::array<uint8_t, kPatternDots> dots{};
    Linear error;
    for (uint8_t& dot : dots) {
      const Linear want{goal.r + error.r, goal.g + error.g, goal.b + error.b};
      const bool greys_only = AmongGreys(palette_, want);
      int k = 0;
      float best = std::numeric_limits<float>::max();
      for (int j = 0; j < 16; ++j) {
        if (greys_only && !palette_.neutral[j]) continue;
        const Linear& c = palette_.linear[j];
        const float d = (c.r - want.r) * (c.r - want.r) + (c.g - want.g) * (c.g - want.g) +
                        (c.b - want.b) * (c.b - want.b);
        if (d < best) best = d, k = j;
      }
      dot = static_cast<uint8_t>(k);
      const Linear& got = palette_.linear[k];
      error.r += goal.r - got.r, error.g += goal.g - got.g, error.b += goal.b - got.b;
    }
    std::stable_sort(dots.begin(), dots.end(), [this](uint8_t x, uint8_t y) {
      return Luminance(palette_.linear[x]) < Luminance(palette_.linear[y]);
    });
    return dots;
  }

  const Palette& palette_;
  std::unordered_map<uint32_t, uint32_t> index_;
  std::vector<std::array<uint8_t, kPatternDots>> lists_;
};

void Ordered(const FittedPicture& picture, const Palette& palette, std::vector<uint8_t>& out) {
  const ScreenArea& area = picture.area;
  const auto stride = static_cast<size_t>(picture.screen.width);
  PatternCache patterns(palette);
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      const size_t at = static_cast<size_t>(y) * stride + x;
      const Linear& c = picture.screen.pixels[at];
      out[at] = patterns.Dots(NearBlackNeutral(c) ? GreyOf(c) : c)[kBayer[y % 8][x % 8]];
    }
  }
}

}  // namespace

std::vector<uint8_t> DitherToPalette(const FittedPicture& picture,
                                     const std::array<uint8_t, 16>& colours, Dither dither) {
  const Palette palette = MakePalette(colours);
  std::vector<uint8_t> out(picture.screen.pixels.size(), 0);
  const auto stride = static_cast<size_t>(picture.screen.width);
  switch (dither) {
    case Dither::kFloydSteinberg:
      FloydSteinberg(picture, palette, out);
      break;
    case Dither::kOrdered:
      Ordered(picture, palette, out);
      break;
    case Dither::kNone: {
      const ScreenArea& area = picture.area;
      for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
          const size_t at = static_cast<size_t>(y) * stride + x;
          out[at] = static_cast<uint8_t>(
              Nearest(palette, picture.screen.pixels[at], kNearestChromaWeight));
        }
      }
      break;
    }
  }
  return out;
}

}  // namespace convert
