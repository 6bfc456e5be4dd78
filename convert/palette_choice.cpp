#include "palette_choice.h"

#include <algorithm>
#include <cmath>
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

// A picture holds white when at least one pixel in kWhiteShare is as light
// as this in every channel (sRGB 240).
constexpr float kWhiteLinear = 0.87f;
constexpr int kWhiteShare = 500;
constexpr uint8_t kWhite = 63;

// The search's error for a colour that dithering mixes from two palette
// colours: its distance from the mix, plus this share of the spread of the
// two colours, which shows as the pattern's grain.
constexpr float kMixGrain = 0.1f;
constexpr int kMixRounds = 32;

// The picture's colours: the mean of each occupied bin, weighted by its pixels.
struct Colours {
  std::vector<Lab> lab;
  std::vector<float> weight;
  std::vector<float> distance;  // point * 64 + EGA colour: WeightedDifference
  // The same colours in 512 coarser bins, for the error of mixes, and that
  // error of each for every pair of EGA colours (point * 4096 + first * 64
  // + second; a pair of one colour with itself is that colour alone).
  std::vector<float> mix_weight;
  std::vector<float> mix_error;
  bool dark = false;
  bool white = false;
  // The EGA colours that the search may take: a grey picture's four greys,
  // else all of them.
  std::array<bool, 64> allowed{};
  const std::array<Lab, 64>* ega_lab = nullptr;  // the EGA colours in the same space
  size_t size() const { return weight.size(); }
  float d(size_t point, int ega) const { return distance[point * 64 + ega]; }
  size_t mix_size() const { return mix_weight.size(); }
  float mix(size_t point, int first, int second) const {
    return mix_error[point * 4096 + static_cast<size_t>(first) * 64 + second];
  }
};

// A colour's distance from the nearest mix of `a` and `b`, as kMixGrain says,
// chroma weighed as the search weighs it.
float MixError(const Lab& colour, const Lab& a, const Lab& b) {
  const float w = kPaletteChromaWeight;
  const float ab_l = b.l - a.l, ab_a = b.a - a.a, ab_b = b.b - a.b;
  const float ac_l = colour.l - a.l, ac_a = colour.a - a.a, ac_b = colour.b - a.b;
  const float length = ab_l * ab_l + w * (ab_a * ab_a + ab_b * ab_b);
  float t = 0;
  if (length > 0) {
    t = std::clamp((ac_l * ab_l + w * (ac_a * ab_a + ac_b * ab_b)) / length, 0.0f, 1.0f);
  }
  const float dl = ac_l - t * ab_l, da = ac_a - t * ab_a, db = ac_b - t * ab_b;
  return dl * dl + w * (da * da + db * db) + kMixGrain * t * (1 - t) * length;
}

void CollectMixes(const std::vector<int>& keys, Colours& colours) {
  std::vector<Lab> sum(512);
  std::vector<float> weight(512);
  for (size_t p = 0; p < keys.size(); ++p) {
    const int k = keys[p];
    const int coarse = (k >> 9 & 7) << 6 | (k >> 5 & 7) << 3 | (k >> 1 & 7);
    const float w = colours.weight[p];
    sum[coarse].l += w * colours.lab[p].l;
    sum[coarse].a += w * colours.lab[p].a;
    sum[coarse].b += w * colours.lab[p].b;
    weight[coarse] += w;
  }
  const std::array<Lab, 64>& ega = *colours.ega_lab;
  for (size_t c = 0; c < 512; ++c) {
    if (weight[c] == 0) continue;
    const Lab mean{sum[c].l / weight[c], sum[c].a / weight[c], sum[c].b / weight[c]};
    colours.mix_weight.push_back(weight[c]);
    const size_t at = colours.mix_error.size();
    colours.mix_error.resize(at + 4096);
    for (int i = 0; i < 64; ++i) {
      for (int j = i; j < 64; ++j) {
        colours.mix_error[at + static_cast<size_t>(i) * 64 + j] =
            colours.mix_error[at + static_cast<size_t>(j) * 64 + i] =
                MixError(mean, ega[i], ega[j]);
      }
    }
  }
}

Colours CollectColours(const FittedPicture& picture, Space space) {
  constexpr int kBins = 1 << (3 * kBinBits);
  struct Sum {
    double r = 0, g = 0, b = 0;
    uint32_t count = 0;
  };
  std::vector<Sum> bins(kBins);
  const ScreenArea& area = picture.area;
  size_t dark = 0, white = 0;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      const Linear& c = picture.screen.pixels[static_cast<size_t>(y) * ega::kScreenWidth + x];
      const int key = (LinearToSrgbByte(c.r) >> (8 - kBinBits)) << (2 * kBinBits) |
                      (LinearToSrgbByte(c.g) >> (8 - kBinBits)) << kBinBits |
                      LinearToSrgbByte(c.b) >> (8 - kBinBits);
      dark += 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b < kDarkLuminance;
      white += std::min({c.r, c.g, c.b}) >= kWhiteLinear;
      Sum& sum = bins[key];
      sum.r += c.r;
      sum.g += c.g;
      sum.b += c.b;
      ++sum.count;
    }
  }
  Colours colours;
  colours.dark = 2 * dark >= static_cast<size_t>(area.width) * area.height;
  colours.white = kWhiteShare * white >= static_cast<size_t>(area.width) * area.height;
  const std::array<Lab, 64>& ega = space == Space::kJudged ? Ega().lab : Ega().oklab;
  bool grey = true;
  std::vector<int> keys;
  for (int key = 0; key < kBins; ++key) {
    const Sum& sum = bins[key];
    if (sum.count == 0) continue;
    keys.push_back(key);
    grey &= sum.r == sum.g && sum.g == sum.b;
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
  for (int e = 0; e < 64; ++e) colours.allowed[e] = !grey || IsNeutralEga(e);
  CollectMixes(keys, colours);
  return colours;
}

class Choice {
 public:
  // `fixed` colours are kept whatever the search finds.
  Choice(const Colours& colours, const std::vector<int>& fixed)
      : colours_(colours), fixed_(fixed.size()), chosen_(fixed) {}

  // Adds, one at a time, the colour that lowers the error most. When no
  // colour lowers it (a picture of few colours), the slots left repeat the
  // colour chosen first: a colour of its own there would only be a stray
  // dot wherever dithering found a use for it.
  void Greedy() {
    std::vector<float> best(colours_.size(), std::numeric_limits<float>::max());
    for (const int c : chosen_) Lower(best, c);
    while (chosen_.size() < kSlots) {
      int pick = -1;
      double pick_gain = chosen_.empty() ? -1 : 0;
      for (int c = 0; c < 64; ++c) {
        if (Has(c) || !colours_.allowed[c]) continue;
        double gain = 0;
        for (size_t p = 0; p < colours_.size(); ++p) {
          gain += colours_.weight[p] * std::max(0.0f, best[p] - colours_.d(p, c));
        }
        if (gain > pick_gain) pick_gain = gain, pick = c;
      }
      if (pick < 0) break;
      chosen_.push_back(pick);
      Lower(best, pick);
    }
    chosen_.resize(kSlots, chosen_.front());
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
      for (size_t k = fixed_; k < chosen_.size(); ++k) {
        if (weight[k] == 0) continue;
        const auto n = static_cast<float>(weight[k]);
        const Lab mean{sum[k].l / n, sum[k].a / n, sum[k].b / n};
        int snap = next[k];
        float snap_d = WeightedDifference(mean, (*colours_.ega_lab)[snap], kPaletteChromaWeight);
        for (int c = 0; c < 64; ++c) {
          const float d = WeightedDifference(mean, (*colours_.ega_lab)[c], kPaletteChromaWeight);
          if (d < snap_d && colours_.allowed[c] &&
              std::find(next.begin(), next.end(), c) == next.end())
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
      for (size_t k = fixed_; k < chosen_.size(); ++k) {
        for (int c = 0; c < 64; ++c) {
          if (Has(c) || !colours_.allowed[c]) continue;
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

  // Dithering shows a colour as a mix of palette colours, which a search by
  // the nearest colour alone does not see: it left out colours that a
  // picture of few colours needs for its mixes (a teal drawing kept six), or
  // that hold a large area (a light blue sky came out flat #AAAAAA, light
  // cream pink). So colours are swapped, and the slots that repeat one
  // filled, while that lowers the error of the nearest mix of two (MixError),
  // and a colour whose leaving raises it not at all becomes a repeat.
  void Mixes() {
    const size_t points = colours_.mix_size();
    std::vector<float> current(points), second_best(points);
    std::vector<std::array<float, 64>> without(points);
    for (int round = 0; round < kMixRounds; ++round) {
      const std::vector<int> distinct = Distinct();
      for (size_t p = 0; p < points; ++p) {
        float best = std::numeric_limits<float>::max();
        int bi = -1, bj = -1;
        for (size_t i = 0; i < distinct.size(); ++i) {
          for (size_t j = i; j < distinct.size(); ++j) {
            const float e = colours_.mix(p, distinct[i], distinct[j]);
            if (e < best) best = e, bi = distinct[i], bj = distinct[j];
          }
        }
        current[p] = best;
        // Without a colour of the best pair, the best pair of the others.
        without[p].fill(best);
        for (const int gone : {bi, bj}) {
          float rest = std::numeric_limits<float>::max();
          for (size_t i = 0; i < distinct.size(); ++i) {
            if (distinct[i] == gone) continue;
            for (size_t j = i; j < distinct.size(); ++j) {
              if (distinct[j] != gone)
                rest = std::min(rest, colours_.mix(p, distinct[i], distinct[j]));
            }
          }
          without[p][gone] = rest;
        }
      }
      const bool has_repeat = distinct.size() < chosen_.size();
      double best_delta = 0;
      int best_gone = -1, best_new = -1;
      for (int c = 0; c < 64; ++c) {
        if (Has(c) || !colours_.allowed[c]) continue;
        // With c, the best and the second best partner of each point.
        std::vector<float> with(points), with_second(points);
        std::vector<int> partner(points);
        for (size_t p = 0; p < points; ++p) {
          float b1 = colours_.mix(p, c, c), b2 = b1;
          int k1 = c;
          for (const int j : distinct) {
            const float e = colours_.mix(p, c, j);
            if (e < b1) {
              b2 = b1, b1 = e, k1 = j;
            } else if (e < b2) {
              b2 = e;
            }
          }
          with[p] = b1, with_second[p] = b2, partner[p] = k1;
        }
        if (has_repeat) {
          double delta = 0;
          for (size_t p = 0; p < points; ++p) {
            delta += colours_.mix_weight[p] * (std::min(current[p], with[p]) - current[p]);
          }
          if (delta < best_delta) best_delta = delta, best_gone = -1, best_new = c;
        }
        for (const int gone : distinct) {
          if (IsFixed(gone)) continue;
          double delta = 0;
          for (size_t p = 0; p < points; ++p) {
            const float mixed = partner[p] == gone ? with_second[p] : with[p];
            delta += colours_.mix_weight[p] * (std::min(without[p][gone], mixed) - current[p]);
          }
          if (delta < best_delta) best_delta = delta, best_gone = gone, best_new = c;
        }
      }
      if (best_new < 0 || best_delta > -1e-7 * TotalMixWeight()) break;
      if (best_gone < 0) {
        chosen_[RepeatSlot()] = best_new;
      } else {
        std::replace(chosen_.begin(), chosen_.end(), best_gone, best_new);
      }
    }
    DropUnneeded();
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
  std::vector<int> Distinct() const {
    std::vector<int> distinct;
    for (const int c : chosen_) {
      if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
    }
    return distinct;
  }
  bool IsFixed(int c) const {
    return std::find(chosen_.begin(), chosen_.begin() + static_cast<ptrdiff_t>(fixed_), c) !=
           chosen_.begin() + static_cast<ptrdiff_t>(fixed_);
  }
  // A slot whose colour another slot before it has too.
  size_t RepeatSlot() const {
    for (size_t k = fixed_; k < chosen_.size(); ++k) {
      if (std::find(chosen_.begin(), chosen_.begin() + static_cast<ptrdiff_t>(k), chosen_[k]) !=
          chosen_.begin() + static_cast<ptrdiff_t>(k)) {
        return k;
      }
    }
    return chosen_.size() - 1;
  }
  double TotalMixWeight() const {
    double total = 0;
    for (const float w : colours_.mix_weight) total += w;
    return total;
  }
  double MixTotal(const std::vector<int>& distinct) const {
    double total = 0;
    for (size_t p = 0; p < colours_.mix_size(); ++p) {
      float best = std::numeric_limits<float>::max();
      for (size_t i = 0; i < distinct.size(); ++i) {
        for (size_t j = i; j < distinct.size(); ++j) {
          best = std::min(best, colours_.mix(p, distinct[i], distinct[j]));
        }
      }
      total += colours_.mix_weight[p] * best;
    }
    return total;
  }
  // Each colour that no mix needs, one at a time, becomes a repeat of the
  // first colour.
  void DropUnneeded() {
    for (bool dropped = true; dropped;) {
      dropped = false;
      const std::vector<int> distinct = Distinct();
      const double total = MixTotal(distinct);
      for (const int c : distinct) {
        if (IsFixed(c) || c == chosen_.front()) continue;
        std::vector<int> rest;
        for (const int other : distinct) {
          if (other != c) rest.push_back(other);
        }
        if (MixTotal(rest) <= total + 1e-9 * TotalMixWeight()) {
          std::replace(chosen_.begin(), chosen_.end(), c, chosen_.front());
          dropped = true;
          break;
        }
      }
    }
  }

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
  size_t fixed_;
  std::vector<int> chosen_;
};

// The search's palette, black first when it is fixed, the others darkest first.
// Whether the search goes on to weigh the mixes of dithering (Choice::Mixes).
enum class Mixing { kWeighed, kNearestOnly };

std::array<uint8_t, 16> Search(const Colours& colours, bool black_fixed,
                               Mixing mixing = Mixing::kWeighed) {
  std::vector<int> fixed;
  if (black_fixed) fixed.push_back(kBlack);
  // A picture with white in it keeps white: without it, its white areas
  // came out in the palest colours chosen (a hue wheel's centre cyan).
  if (colours.white) fixed.push_back(kWhite);
  Choice choice(colours, fixed);
  choice.Greedy();
  choice.Lloyd();
  choice.Swaps();
  if (mixing == Mixing::kWeighed) choice.Mixes();
  std::vector<int> chosen = choice.chosen();
  std::sort(chosen.begin() + (black_fixed ? 1 : 0), chosen.end(), [](int x, int y) {
    const float lx = Ega().lab[x].l, ly = Ega().lab[y].l;
    return lx != ly ? lx < ly : x < y;
  });
  std::array<uint8_t, 16> palette{};
  for (int k = 0; k < kSlots; ++k) palette[k] = static_cast<uint8_t>(chosen[k]);
  return palette;
}

// The picture's area in linear light blurred by a Gaussian of sigma 1 px,
// which forgives the grain of dithering as the eye does from a little way off.
class Blurred {
 public:
  explicit Blurred(const ScreenArea& area) : area_(area) {}

  // `at(x, y)` gives the colour at (x, y) of the area.
  template <typename At>
  std::vector<Linear> Of(const At& at) const {
    const auto width = static_cast<size_t>(area_.width), height = static_cast<size_t>(area_.height);
    std::vector<Linear> across(width * height), out(width * height);
    for (int y = 0; y < area_.height; ++y) {
      for (int x = 0; x < area_.width; ++x) {
        Linear sum;
        for (int i = -kRadius; i <= kRadius; ++i) {
          const Linear c = at(std::clamp(x + i, 0, area_.width - 1), y);
          const float w = kWeights[i + kRadius];
          sum.r += w * c.r, sum.g += w * c.g, sum.b += w * c.b;
        }
        across[static_cast<size_t>(y) * width + x] = sum;
      }
    }
    for (int y = 0; y < area_.height; ++y) {
      for (int x = 0; x < area_.width; ++x) {
        Linear sum;
        for (int i = -kRadius; i <= kRadius; ++i) {
          const Linear& c =
              across[static_cast<size_t>(std::clamp(y + i, 0, area_.height - 1)) * width + x];
          const float w = kWeights[i + kRadius];
          sum.r += w * c.r, sum.g += w * c.g, sum.b += w * c.b;
        }
        out[static_cast<size_t>(y) * width + x] = sum;
      }
    }
    return out;
  }

 private:
  static constexpr int kRadius = 3;
  // exp(-i^2 / 2) for i = -3..3, summing to 1.
  static constexpr std::array<float, 7> kWeights = {0.004432f, 0.054002f, 0.242036f, 0.399060f,
                                                    0.242036f, 0.054002f, 0.004432f};
  ScreenArea area_;
};

// Every other pixel of every other row, in the judging space: enough to tell
// two ditherings apart at a quarter of the conversions.
std::vector<Lab> Judged(const std::vector<Linear>& blurred, const ScreenArea& area) {
  std::vector<Lab> out;
  for (int y = 0; y < area.height; y += 2) {
    for (int x = 0; x < area.width; x += 2) {
      out.push_back(LinearToJudged(blurred[static_cast<size_t>(y) * area.width + x]));
    }
  }
  return out;
}

// The trial dithering of the palettes in question: each as Floyd-Steinberg
// dithers it, judged by the mean distance of the blurred dots from the
// blurred picture (what the eye sees of dithering: a search by the colours
// alone and a trial at half size both misjudged grey and light pictures).
class Trial {
 public:
  explicit Trial(const FittedPicture& picture)
      : picture_(picture),
        blur_(picture.area),
        want_(Judged(blur_.Of([this](int x, int y) { return Pixel(x, y); }), picture.area)) {}

  double Error(const std::array<uint8_t, 16>& palette) const {
    const std::vector<uint8_t> dots = DitherToPalette(picture_, palette, Dither::kFloydSteinberg);
    const ScreenArea& area = picture_.area;
    const std::vector<Lab> got = Judged(
        blur_.Of([&](int x, int y) { return Ega().linear[palette[dots[At(x, y)]] & 63]; }), area);
    double error = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      error += std::sqrt(WeightedDifference(want_[i], got[i], 1));
    }
    return error;
  }

 private:
  size_t At(int x, int y) const {
    return static_cast<size_t>(picture_.area.y + y) * picture_.screen.width + picture_.area.x + x;
  }
  Linear Pixel(int x, int y) const { return picture_.screen.pixels[At(x, y)]; }

  const FittedPicture& picture_;
  Blurred blur_;
  std::vector<Lab> want_;
};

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
  // The mixes can cost a photograph some of its nearest colours for little
  // gain: the search by the nearest colour alone is tried too.
  others.push_back(Search(colours, bars, Mixing::kNearestOnly));
  // The palette whose trial dithering comes nearest.
  const Trial trial(picture);
  std::array<uint8_t, 16> best = palette;
  double best_error = trial.Error(palette);
  for (const std::array<uint8_t, 16>& other : others) {
    if (other == palette) continue;
    const double error = trial.Error(other);
    if (error < best_error) best = other, best_error = error;
  }
  return best;
}

void RepeatUnusedColours(std::array<uint8_t, 16>& colours, const std::vector<uint8_t>& pixels) {
  std::array<bool, 16> used{};
  for (const uint8_t a : pixels) used[a & 15] = true;
  const auto first = std::find(used.begin(), used.end(), true);
  if (first == used.end()) return;
  uint8_t shown = colours[static_cast<size_t>(first - used.begin())];
  for (size_t a = 0; a < 16; ++a) {
    if (used[a]) {
      shown = colours[a];
    } else {
      colours[a] = shown;
    }
  }
}

}  // namespace convert
