#include "indexed_shrink.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "convert/colour.h"
#include "resample_kernels.h"

namespace convert {
namespace {

// Each output pixel's weights over a run of input pixels along one side.
struct AxisTaps {
  std::vector<int> first;                  // the run's first input pixel
  std::vector<std::vector<float>> weight;  // over the run
};

// The weights as the resampler spreads them when `in` pixels shrink to
// `out`: each input pixel, and the margin beyond each edge that repeats the
// edge pixel, gives to the output pixels within two of its centre; then
// each output pixel's weights are scaled to sum to 1.
AxisTaps TapsOfAxis(int in, int out) {
  const float scale = static_cast<float>(out) / static_cast<float>(in);
  const float radius = 2 / scale;
  const int margin = static_cast<int>(std::ceil(2 * 2 / scale)) / 2;
  AxisTaps taps;
  for (int o = 0; o < out; ++o) {
    // The input pixels that can reach output pixel o, and a little more:
    // each is tested as the resampler places it.
    const int lo =
        std::max(-margin, static_cast<int>(std::floor(static_cast<float>(o - 2) / scale)) - 2);
    const int hi = std::min(in + margin - 1,
                            static_cast<int>(std::ceil(static_cast<float>(o + 3) / scale)) + 2);
    const int first_in = std::clamp(lo, 0, in - 1);
    std::vector<float> weight(static_cast<size_t>(std::clamp(hi, 0, in - 1) - first_in + 1), 0.0f);
    float total = 0;
    for (int n = lo; n <= hi; ++n) {
      const float centre = static_cast<float>(n) + 0.5f;
      const int first = static_cast<int>(std::floor((centre - radius) * scale + 0.5f));
      const int last = static_cast<int>(std::floor((centre + radius) * scale - 0.5f));
      if (o < first || o > last) continue;
      const float w = Mitchell(static_cast<float>(o) + 0.5f - centre * scale) * scale;
      weight[static_cast<size_t>(std::clamp(n, 0, in - 1) - first_in)] += w;
      total += w;
    }
    for (float& w : weight) w /= total;
    taps.first.push_back(first_in);
    taps.weight.push_back(std::move(weight));
  }
  return taps;
}

}  // namespace

std::optional<RgbImage> ShrunkFromIndices(const IndexedImage& image, int width, int height) {
  if (width > image.width || height > image.height || width < 1 || height < 1) return std::nullopt;
  std::array<Linear, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[i] = RgbToLinear(image.palette[i]);
  const AxisTaps across = TapsOfAxis(image.width, width);
  const AxisTaps down = TapsOfAxis(image.height, height);

  // Each input row shrunk along its length when an output row first needs
  // it, kept in a ring of as many rows as an output row blends: the rows
  // that output rows blend only move down.
  size_t ring = 1;
  for (const std::vector<float>& weight : down.weight) ring = std::max(ring, weight.size());
  std::vector<Linear> rows(ring * static_cast<size_t>(width));
  int next_row = 0;
  const auto shrink_row = [&](int y) {
    const uint8_t* in = image.pixels.data() + static_cast<size_t>(y) * image.width;
    Linear* to = rows.data() + static_cast<size_t>(y) % ring * width;
    for (int x = 0; x < width; ++x) {
      const std::vector<float>& weight = across.weight[static_cast<size_t>(x)];
      const uint8_t* from = in + across.first[static_cast<size_t>(x)];
      Linear sum{};
      for (size_t k = 0; k < weight.size(); ++k) {
        const Linear& c = colours[from[k] & 15];
        sum.r += c.r * weight[k], sum.g += c.g * weight[k], sum.b += c.b * weight[k];
      }
      to[x] = sum;
    }
  };
  // Then down the columns.
  RgbImage out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  std::vector<Linear> sums(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    const std::vector<float>& weight = down.weight[static_cast<size_t>(y)];
    const int first = down.first[static_cast<size_t>(y)];
    for (; next_row < first + static_cast<int>(weight.size()); ++next_row) shrink_row(next_row);
    std::fill(sums.begin(), sums.end(), Linear{});
    for (size_t k = 0; k < weight.size(); ++k) {
      const Linear* row = rows.data() + (static_cast<size_t>(first) + k) % ring * width;
      const float w = weight[k];
      for (int x = 0; x < width; ++x) {
        sums[x].r += row[x].r * w, sums[x].g += row[x].g * w, sums[x].b += row[x].b * w;
      }
    }
    uint8_t* to = out.rgb.data() + static_cast<size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      to[3 * x] = LinearToSrgbByte(sums[x].r);
      to[3 * x + 1] = LinearToSrgbByte(sums[x].g);
      to[3 * x + 2] = LinearToSrgbByte(sums[x].b);
    }
  }
  return out;
}

}  // namespace convert
