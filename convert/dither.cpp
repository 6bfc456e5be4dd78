#include "convert/dither.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace convert {
namespace {

struct Palette {
  std::array<Linear, 16> linear{};
  // The judging space a channel at a time, so that the 16 differences are
  // computed side by side.
  std::array<float, 16> l{}, a{}, b{};
};

Palette MakePalette(const std::array<uint8_t, 16>& colours) {
  Palette p;
  for (int k = 0; k < 16; ++k) {
    p.linear[k] = Ega().linear[colours[k] & 63];
    const Lab& lab = Ega().lab[colours[k] & 63];
    p.l[k] = lab.l, p.a[k] = lab.a, p.b[k] = lab.b;
  }
  return p;
}

// The nearest palette colour, chroma and hue weighed `chroma_weight` times
// against lightness.
int Nearest(const Palette& palette, const Linear& c, float chroma_weight = 1.0f) {
  const Lab lab = LinearToJudged(c);
  std::array<float, 16> d{};
  for (size_t k = 0; k < 16; ++k) {
    const float dl = lab.l - palette.l[k], da = lab.a - palette.a[k], db = lab.b - palette.b[k];
    d[k] = dl * dl + chroma_weight * (da * da + db * db);
  }
  int best = 0;
  float best_d = std::numeric_limits<float>::max();
  for (int k = 0; k < 16; ++k) {
    if (d[k] < best_d) best_d = d[k], best = k;
  }
  return best;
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

// min and max rather than std::clamp: no branches in the inner loops.
float Unit(float v) { return std::min(std::max(v, 0.0f), 1.0f); }
Linear Clamp(const Linear& c) { return {Unit(c.r), Unit(c.g), Unit(c.b)}; }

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
      const Linear want{WithMargin(source.r + carried.r), WithMargin(source.g + carried.g),
                        WithMargin(source.b + carried.b)};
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
constexpr std::array<std::array<uint8_t, 8>, 8> kBayer = {{{0, 32, 8, 40, 2, 34, 10, 42},
                                                           {48, 16, 56, 24, 50, 18, 58, 26},
                                                           {12, 44, 4, 36, 14, 46, 6, 38},
                                                           {60, 28, 52, 20, 62, 30, 54, 22},
                                                           {3, 35, 11, 43, 1, 33, 9, 41},
                                                           {51, 19, 59, 27, 49, 17, 57, 25},
                                                           {15, 47, 7, 39, 13, 45, 5, 37},
                                                           {63, 31, 55, 23, 61, 29, 53, 21}}};

// Each pixel a mix of its nearest colour and the partner whose mix in linear
// light comes nearest, the share of the partner set against the threshold. A
// far partner is penalised, as its pattern shows.
void Ordered(const FittedPicture& picture, const Palette& palette, std::vector<uint8_t>& out) {
  constexpr float kSpreadPenalty = 0.05f;
  const ScreenArea& area = picture.area;
  const auto stride = static_cast<size_t>(picture.screen.width);
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      const size_t at = static_cast<size_t>(y) * stride + x;
      const Linear v = Clamp(picture.screen.pixels[at]);
      const int first = Nearest(palette, v);
      const Linear& a = palette.linear[first];
      int partner = first;
      float share = 0, best = std::numeric_limits<float>::max();
      for (int k = 0; k < 16; ++k) {
        const Linear& b = palette.linear[k];
        const Linear ab{b.r - a.r, b.g - a.g, b.b - a.b};
        const float length = ab.r * ab.r + ab.g * ab.g + ab.b * ab.b;
        float t = 0;
        if (length > 0) {
          t = std::clamp(((v.r - a.r) * ab.r + (v.g - a.g) * ab.g + (v.b - a.b) * ab.b) / length,
                         0.0f, 1.0f);
        }
        const Linear mix{a.r + t * ab.r - v.r, a.g + t * ab.g - v.g, a.b + t * ab.b - v.b};
        const float cost =
            mix.r * mix.r + mix.g * mix.g + mix.b * mix.b + kSpreadPenalty * t * (1 - t) * length;
        if (cost < best) best = cost, partner = k, share = t;
      }
      const float threshold = (kBayer[y % 8][x % 8] + 0.5f) / 64.0f;
      out[at] = static_cast<uint8_t>(share > threshold ? partner : first);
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
