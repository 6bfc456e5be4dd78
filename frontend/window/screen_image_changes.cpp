/*
 * Compares two screen images row by row and gathers the differing rows into bands, each widened to
 * hold the changes of its rows.
 */
#include "screen_image_changes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace frontend {
namespace {

// Unchanged rows between two bands that still make one band: a text line.
constexpr int kJoinedGapRows = 16;

}  // namespace

std::vector<PixelRect> ChangedRects(const platform::ScreenImage& shown,
                                    const platform::ScreenImage& next) {
  if (shown.width != next.width || shown.height != next.height ||
      shown.pixels.size() != next.pixels.size()) {
    return {PixelRect{0, 0, next.width, next.height}};
  }
  const auto width = static_cast<size_t>(next.width);
  std::vector<PixelRect> rects;
  int band_end = 0;  // the row after the last changed row of the open band
  for (int y = 0; y < next.height; ++y) {
    const uint32_t* a = shown.pixels.data() + static_cast<size_t>(y) * width;
    const uint32_t* b = next.pixels.data() + static_cast<size_t>(y) * width;
    if (std::memcmp(a, b, width * sizeof(uint32_t)) == 0) continue;
    // The rows are known to differ, so both scans stop inside the row without a bounds check.
    size_t first = 0, last = width - 1;
    while (a[first] == b[first]) ++first;
    while (a[last] == b[last]) --last;
    const int left = static_cast<int>(first), right = static_cast<int>(last) + 1;
    // After a change in row 10 band_end is 11: row 26 leaves a gap of 15 and joins the band, row
    // 27 leaves 16 and opens a new one.
    if (!rects.empty() && y - band_end < kJoinedGapRows) {
      PixelRect& band = rects.back();
      const int band_right = std::max(band.x + band.w, right);
      band.x = std::min(band.x, left);
      band.w = band_right - band.x;
      band.h = y + 1 - band.y;
    } else {
      rects.push_back(PixelRect{left, y, right - left, 1});
    }
    band_end = y + 1;
  }
  return rects;
}

}  // namespace frontend
