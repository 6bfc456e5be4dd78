/*
 * Scales through two tables, one for columns and one for rows, that name the two image pixels each
 * shown position mixes. Prepare builds them with Taps, and Reached searches them for the shown
 * positions a changed part affects. ScalePart first brings the needed image rows to the shown
 * width, then mixes pairs of those rows into the output. Tables and row buffer are members, so one
 * object cannot serve two calls at once.
 */
#include "screen_image_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace frontend {
namespace {

// `a` and `b` mixed per channel, `weight` / 256 of `b`.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  // Red and blue share one multiplication: a channel sums to at most 255 * 256, which fits in 16
  // bits, so blue never spills into red. The final masks drop the fractions.
  const uint32_t red_blue = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8;
  const uint32_t green = ((a & 0x00FF00) * keep + (b & 0x00FF00) * weight) >> 8;
  return (red_blue & 0xFF00FF) | (green & 0x00FF00);
}

}  // namespace

std::vector<ScreenImageScaler::Tap> ScreenImageScaler::Taps(int source, int shown) {
  // Rounded up, so the enlarged picture is never smaller than the shown one. 350 rows shown as 480
  // give factor 2 and 700 enlarged rows; output row 1 then lies at 1.6875, between enlarged rows 1
  // and 2, and mixes image rows 0 and 1 with weight 176. `source` must not be 0.
  const int factor = std::max(1, (shown + source - 1) / source);
  const int enlarged = source * factor;
  std::vector<Tap> taps(static_cast<size_t>(shown));
  for (int n = 0; n < shown; ++n) {
    Tap& tap = taps[static_cast<size_t>(n)];
    if (enlarged == shown) {  // a whole multiple: nearest neighbour, exact
      tap.first = tap.second = n / factor;
      continue;
    }
    // The centre of output pixel n in the enlarged picture.
    const double at =
        std::max(0.0, (n + 0.5) * static_cast<double>(enlarged) / static_cast<double>(shown) - 0.5);
    const int left = std::min(static_cast<int>(at), enlarged - 1);
    const int right = std::min(left + 1, enlarged - 1);
    tap.first = left / factor;
    tap.second = right / factor;
    // Two enlarged pixels from the same image pixel are equal, and weight 0 lets ScalePart copy
    // instead of mix.
    tap.weight = tap.first == tap.second
                     ? 0
                     : static_cast<uint32_t>(std::lround((at - std::floor(at)) * 256.0));
  }
  return taps;
}

std::pair<int, int> ScreenImageScaler::Reached(const std::vector<Tap>& taps, int from, int to) {
  // Both taps grow with the shown position, so the reached ones are a run.
  const auto begin = std::partition_point(taps.begin(), taps.end(),
                                          [&](const Tap& tap) { return tap.second < from; });
  // Searching on from `begin` keeps the run from ending before it starts.
  const auto end =
      std::partition_point(begin, taps.end(), [&](const Tap& tap) { return tap.first < to; });
  return {static_cast<int>(begin - taps.begin()), static_cast<int>(end - taps.begin())};
}

void ScreenImageScaler::Prepare(const platform::ScreenImage& image, int width, int height) {
  // The tables depend on the sizes alone, so new pixels of the same size reuse them.
  if (image.width == image_width_ && image.height == image_height_ && width == width_ &&
      height == height_) {
    return;
  }
  image_width_ = image.width;
  image_height_ = image.height;
  width_ = width;
  height_ = height;
  columns_ = Taps(image.width, width);
  rows_ = Taps(image.height, height);
}

void ScreenImageScaler::Scale(const platform::ScreenImage& image, int width, int height,
                              uint32_t* out, size_t pitch) {
  ScalePart(image, PixelRect{0, 0, image.width, image.height}, width, height, out, pitch);
}

PixelRect ScreenImageScaler::ScalePart(const platform::ScreenImage& image, const PixelRect& part,
                                       int width, int height, uint32_t* out, size_t pitch) {
  Prepare(image, width, height);
  const auto [x0, x1] = Reached(columns_, part.x, part.x + part.w);
  const auto [y0, y1] = Reached(rows_, part.y, part.y + part.h);
  // A reduced image can skip pixels: 4 columns shown as 1 mix only columns 1 and 2, so a change in
  // column 0 reaches nothing.
  if (x0 >= x1 || y0 >= y1) return {};
  // The image rows that shown rows y0 .. y1 - 1 mix, at the shown width.
  const int first_row = rows_[static_cast<size_t>(y0)].first;
  const int last_row = rows_[static_cast<size_t>(y1 - 1)].second;
  const auto w = static_cast<size_t>(x1 - x0);
  wide_rows_.resize(w * static_cast<size_t>(last_row - first_row + 1));
  const Tap* columns = columns_.data() + x0;
  // Each image row is widened once, even when several shown rows use it.
  for (int y = first_row; y <= last_row; ++y) {
    const uint32_t* in = image.pixels.data() + static_cast<size_t>(y) * image.width;
    uint32_t* wide = wide_rows_.data() + static_cast<size_t>(y - first_row) * w;
    for (size_t x = 0; x < w; ++x) {
      const Tap& c = columns[x];
      wide[x] = c.weight == 0 ? in[c.first] : Mix(in[c.first], in[c.second], c.weight);
    }
  }
  for (int y = y0; y < y1; ++y) {
    const Tap& r = rows_[static_cast<size_t>(y)];
    // The buffer starts at first_row, not at image row 0.
    const uint32_t* a = wide_rows_.data() + static_cast<size_t>(r.first - first_row) * w;
    const uint32_t* b = wide_rows_.data() + static_cast<size_t>(r.second - first_row) * w;
    uint32_t* row = out + static_cast<size_t>(y) * pitch + x0;
    if (r.weight == 0) {
      std::memcpy(row, a, w * sizeof(uint32_t));
    } else {
      for (size_t x = 0; x < w; ++x) row[x] = Mix(a[x], b[x], r.weight);
    }
  }
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace frontend
