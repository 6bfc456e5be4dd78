#include "convert/palette_choice.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "convert/dither.h"
#include "ega/screen.h"

namespace convert {
namespace {

constexpr int kBinBits = 4;  // per sRGB channel: the picture's colours in 4096 bins
constexpr int kSlots = 16;
constexpr int kLloydRounds = 8;
constexpr int kSwapRounds = 32;
constexpr uint8_t kBlack = 0;

// Where the search measures its error: in the judging space, or in plain
// OKLab, whose lightness weighs the steps between dark colours more.
enum class Space { kJudged, kOklab };

// A picture is dark when half its pixels or more have less luminance than
// this (sRGB 40 grey).
constexpr float kDarkLuminance = 0.02f;

// The picture's colours: the mean of each occupied bin, weighted by its pixels.
struct Colours {
  std::vector<Lab> lab;
  std::vector<float> weight;
  std::vector<float> distance;  // point * 64 + EGA colour: WeightedDifference
  bool dark = false;
  const std::array<Lab, 64>* ega_lab = nullptr;  // the EGA colours in the same space
  size_t size() const { return weight.size(); }
  float d(size_t point, int ega) const { return distance[point * 64 + ega]; }
};

Colours CollectColours(const FittedPicture& picture, Space space) {
  constexpr int kBins = 1 << (3 * kBinBits);
  struct Sum {
    double r = 0, g = 0, b = 0;
    uint32_t count = 0;
  };
  std::vector<Sum> bins(kBins);
  const ScreenArea& area = picture.area;
  size_t dark = 0;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      const Linear& c = picture.screen.pixels[static_cast<size_t>(y) * ega::kScreenWidth + x];
      const int key = (LinearToSrgbByte(c.r) >> (8 - kBinBits)) << (2 * kBinBits) |
                      (LinearToSrgbByte(c.g) >> (8 - kBinBits)) << kBinBits |
                      LinearToSrgbByte(c.b) >> (8 - kBinBits);
      dark += 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b < kDarkLuminance;
      Sum& sum = bins[key];
      sum.r += c.r;
      sum.g += c.g;
      sum.b += c.b;
      ++sum.count;
    }
  }
  Colours colours;
  colours.dark = 2 * dark >= static_cast<size_t>(area.width) * area.height;
  const std::array<Lab, 64>& ega = space == Space::kJudged ? Ega().lab : Ega().oklab;
  for (const Sum& sum : bins) {
    if (sum.count == 0) continue;
    const double n = sum.count;
    const Linear mean{static_cast<float>(sum.r / n), static_cast<float>(sum.g / n),
                      static_cast<float>(sum.b / n)};
    const Lab lab = space == Space::kJudged ? LinearToJudged(mean) : LinearToOklab(mean);
    colours.lab.push_back(lab);
    colours.weight.push_back(static_cast<float>(n));
    for (int e = 0; e < 64; ++e) {
      colours.distance.push_back(WeightedDifference(lab, ega[e], kPaletteChromaWeight));
    }
  }
  colours.ega_lab = &ega;
  return colours;
}

class Choice {
 public:
  Choice(const Colours& colours, bool black_fixed) : colours_(colours), black_fixed_(black_fixed) {
    if (black_fixed_) chosen_.push_back(kBlack);
  }

  // Adds, one at a time, the colour that lowers the error most.
  void Greedy() {
    std::vector<float> best(colours_.size(), std::numeric_limits<float>::max());
    for (const int c : chosen_) Lower(best, c);
    while (chosen_.size() < kSlots) {
      int pick = -1;
      double pick_gain = -1;
      for (int c = 0; c < 64; ++c) {
        if (Has(c)) continue;
        double gain = 0;
        for (size_t p = 0; p < colours_.size(); ++p) {
          gain += colours_.weight[p] * std::max(0.0f, best[p] - colours_.d(p, c));
        }
        if (gain > pick_gain) pick_gain = gain, pick = c;
      }
      chosen_.push_back(pick);
      Lower(best, pick);
    }
  }

  // Moves each centre to the EGA colour nearest the mean of its pixels.
  void Lloyd() {
    for (int round = 0; round < kLloydRounds; ++round) {
      std::vector<Lab> sum(chosen_.size());
      std::vector<double> weight(chosen_.size());
      for (size_t p = 0; p < colours_.size(); ++p) {
        const size_t k = Nearest(p).first;
        const float w = colours_.weight[p];
        sum[k].l += w * colours_.lab[p].l;
        sum[k].a += w * colours_.lab[p].a;
        sum[k].b += w * colours_.lab[p].b;
        weight[k] += w;
      }
      std::vector<int> next = chosen_;
      bool changed = false;
      for (size_t k = black_fixed_ ? 1 : 0; k < chosen_.size(); ++k) {
        if (weight[k] == 0) continue;
        const auto n = static_cast<float>(weight[k]);
        const Lab mean{sum[k].l / n, sum[k].a / n, sum[k].b / n};
        int snap = next[k];
        float snap_d = WeightedDifference(mean, (*colours_.ega_lab)[snap], kPaletteChromaWeight);
        for (int c = 0; c < 64; ++c) {
          const float d = WeightedDifference(mean, (*colours_.ega_lab)[c], kPaletteChromaWeight);
          if (d < snap_d && std::find(next.begin(), next.end(), c) == next.end())
            snap = c, snap_d = d;
        }
        changed |= snap != next[k];
        next[k] = snap;
      }
      const double before = Error();
      const std::vector<int> kept = chosen_;
      chosen_ = next;
      if (Error() >= before) {
        chosen_ = kept;
        return;
      }
      if (!changed) return;
    }
  }

  // Swaps one chosen colour for another while that lowers the error.
  void Swaps() {
    std::vector<float> nearest(colours_.size()), second(colours_.size());
    std::vector<size_t> nearest_k(colours_.size());
    for (int round = 0; round < kSwapRounds; ++round) {
      for (size_t p = 0; p < colours_.size(); ++p) {
        float d1 = std::numeric_limits<float>::max(), d2 = d1;
        size_t k1 = 0;
        for (size_t k = 0; k < chosen_.size(); ++k) {
          const float d = colours_.d(p, chosen_[k]);
          if (d < d1) {
            d2 = d1, d1 = d, k1 = k;
          } else if (d < d2) {
            d2 = d;
          }
        }
        nearest[p] = d1, second[p] = d2, nearest_k[p] = k1;
      }
      double best_delta = -1e-9;
      size_t best_k = 0;
      int best_c = -1;
      for (size_t k = black_fixed_ ? 1 : 0; k < chosen_.size(); ++k) {
        for (int c = 0; c < 64; ++c) {
          if (Has(c)) continue;
          double delta = 0;
          for (size_t p = 0; p < colours_.size(); ++p) {
            const float without = nearest_k[p] == k ? second[p] : nearest[p];
            delta += colours_.weight[p] * (std::min(without, colours_.d(p, c)) - nearest[p]);
          }
          if (delta < best_delta) best_delta = delta, best_k = k, best_c = c;
        }
      }
      if (best_c < 0) return;
      chosen_[best_k] = best_c;
    }
  }

  double Error() const {
    double error = 0;
    for (size_t p = 0; p < colours_.size(); ++p) {
      error += colours_.weight[p] * colours_.d(p, chosen_[Nearest(p).first]);
    }
    return error;
  }

  const std::vector<int>& chosen() const { return chosen_; }

 private:
  bool Has(int c) const { return std::find(chosen_.begin(), chosen_.end(), c) != chosen_.end(); }
  void Lower(std::vector<float>& best, int c) const {
    for (size_t p = 0; p < colours_.size(); ++p) best[p] = std::min(best[p], colours_.d(p, c));
  }
  std::pair<size_t, float> Nearest(size_t p) const {
    size_t k1 = 0;
    float d1 = std::numeric_limits<float>::max();
    for (size_t k = 0; k < chosen_.size(); ++k) {
      const float d = colours_.d(p, chosen_[k]);
      if (d < d1) d1 = d, k1 = k;
    }
    return {k1, d1};
  }

  const Colours& colours_;
  bool black_fixed_;
  std::vector<int> chosen_;
};

// The search's palette, black first when it is fixed, the others darkest first.
std::array<uint8_t, 16> Search(const Colours& colours, bool black_fixed) {
  Choice choice(colours, black_fixed);
  choice.Greedy();
  choice.Lloyd();
  choice.Swaps();
  std::vector<int> chosen = choice.chosen();
  std::sort(chosen.begin() + (black_fixed ? 1 : 0), chosen.end(), [](int x, int y) {
    const float lx = Ega().lab[x].l, ly = Ega().lab[y].l;
    return lx != ly ? lx < ly : x < y;
  });
  std::array<uint8_t, 16> palette{};
  for (int k = 0; k < kSlots; ++k) palette[k] = static_cast<uint8_t>(chosen[k]);
  return palette;
}

// The picture's area at half its width and height, each 2 x 2 block averaged:
// a trial dithering there costs a quarter of the real one.
FittedPicture HalfSize(const FittedPicture& picture) {
  const ScreenArea& area = picture.area;
  const int width = std::max(1, area.width / 2), height = std::max(1, area.height / 2);
  FittedPicture half;
  half.area = {0, 0, width, height};
  half.screen = {width, height, std::vector<Linear>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Linear sum;
      float n = 0;
      for (int dy = 0; dy < 2 && 2 * y + dy < area.height; ++dy) {
        for (int dx = 0; dx < 2 && 2 * x + dx < area.width; ++dx) {
          const Linear& c =
              picture.screen
                  .pixels[static_cast<size_t>(area.y + 2 * y + dy) * picture.screen.width + area.x +
                          2 * x + dx];
          sum.r += c.r, sum.g += c.g, sum.b += c.b, n += 1;
        }
      }
      half.screen.pixels[static_cast<size_t>(y) * width + x] = {sum.r / n, sum.g / n, sum.b / n};
    }
  }
  return half;
}

// The error that the eye sees from a little way off after Floyd-Steinberg
// dithering with `palette`: each 2 x 2 block of dots mixed, against the
// same block of the picture, in the judging space.
double DitheredError(const FittedPicture& picture, const std::array<uint8_t, 16>& palette) {
  const std::vector<uint8_t> dots = DitherToPalette(picture, palette, Dither::kFloydSteinberg);
  const LinearImage& image = picture.screen;
  double error = 0;
  for (int y = 0; y + 1 < image.height; y += 2) {
    for (int x = 0; x + 1 < image.width; x += 2) {
      Linear want, got;
      for (const size_t at :
           {static_cast<size_t>(y) * image.width + x, static_cast<size_t>(y) * image.width + x + 1,
            static_cast<size_t>(y + 1) * image.width + x,
            static_cast<size_t>(y + 1) * image.width + x + 1}) {
        const Linear& w = image.pixels[at];
        const Linear& g = Ega().linear[palette[dots[at]] & 63];
        want.r += w.r, want.g += w.g, want.b += w.b;
        got.r += g.r, got.g += g.g, got.b += g.b;
      }
      const auto quarter = [](const Linear& c) { return Linear{c.r / 4, c.g / 4, c.b / 4}; };
      error += WeightedDifference(LinearToJudged(quarter(want)), LinearToJudged(quarter(got)), 1);
    }
  }
  return error;
}

}  // namespace

std::array<uint8_t, 16> ChooseBestPalette(const FittedPicture& picture) {
  const bool bars = picture.area.HasBars(ega::kScreenWidth, ega::kScreenHeight);
  const Colours colours = CollectColours(picture, Space::kJudged);
  const std::array<uint8_t, 16> palette = Search(colours, bars);
  std::vector<std::array<uint8_t, 16>> others;
  // Without black no mix is darker than the darkest colour chosen, and a dark
  // area turns into a speckle of dark blue, red and green. The search, which
  // judges each colour on its own, can leave black out: the best palette
  // with black is tried besides.
  if (std::find(palette.begin(), palette.end(), kBlack) == palette.end()) {
    others.push_back(Search(colours, true));
  }
  // In a dark picture the judging space, whose toe shrinks the steps between
  // dark colours, may spend the colours on the few bright parts and leave the
  // dark ones to sparse bright dots: the search in plain OKLab is tried too.
  if (colours.dark) others.push_back(Search(CollectColours(picture, Space::kOklab), bars));
  if (others.empty()) return palette;
  // The palette whose trial dithering comes nearest.
  const FittedPicture half = HalfSize(picture);
  std::array<uint8_t, 16> best = palette;
  double best_error = DitheredError(half, palette);
  for (const std::array<uint8_t, 16>& other : others) {
    const double error = DitheredError(half, other);
    if (error < best_error) best = other, best_error = error;
  }
  return best;
}

}  // namespace convert
