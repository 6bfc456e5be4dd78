#include "convert/scr_views.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "convert/colour.h"
#include "indexed_shrink.h"
#include "resample_kernels.h"

namespace convert {
namespace {

// The input rows that output row `n` of `height` blends when `in_height`
// rows are enlarged to it, and their weights, as the resampler places
// them: at most four rows, the first one `first` (rows outside the picture
// repeat its edge row). Unused taps weigh 0.
struct RowTaps {
  int first = 0;
  std::array<float, 4> weight{};
};

RowTaps TapsOfRow(int n, int in_height, int height) {
  const float scale = static_cast<float>(height) / static_cast<float>(in_height);
  const float radius = 2 * scale;
  const float centre = static_cast<float>(n) + 0.5f;
  const float in_centre = centre / scale;
  int first = static_cast<int>(std::floor((centre - radius) / scale + 0.5));
  const int last = static_cast<int>(std::floor((centre + radius) / scale - 0.5));
  RowTaps taps;
  float total = 0;
  int count = 0;
  for (int row = first; row <= last && count < 4; ++row) {
    const float w = CatmullRom(in_centre - (static_cast<float>(row) + 0.5f));
    if (count == 0 && w == 0) {
      ++first;
      continue;
    }
    taps.weight[count++] = w;
    total += w;
  }
  const float normalise = 1 / total;
  for (float& w : taps.weight) w *= normalise;
  taps.first = first;
  return taps;
}

// sRGB bytes of linear light in LinearToSrgbByte's steps, looked up without
// its call: the 4:3 view converts a million values.
constexpr int kSrgbSteps = 4096;

const std::array<uint8_t, kSrgbSteps + 1>& SrgbOfSteps() {
  static const std::array<uint8_t, kSrgbSteps + 1> table = [] {
    std::array<uint8_t, kSrgbSteps + 1> t{};
    for (int i = 0; i <= kSrgbSteps; ++i)
      t[i] = LinearToSrgbByte(static_cast<float>(i) / kSrgbSteps);
    return t;
  }();
  return table;
}

// The channel values that the palette's colours are made of, when they are
// at most four (every EGA colour is made of 0, 0x55, 0xAA and 0xFF): each
// index's three channels as digits 0-3 into `levels`, one byte apiece.
struct Digits {
  std::array<float, 4> levels{};   // linear light of each digit
  std::array<uint32_t, 16> rgb{};  // red digit | green << 8 | blue << 16
};

bool PaletteDigits(const std::array<uint32_t, 16>& palette, Digits& digits) {
  std::array<int, 4> values{};
  int count = 0;
  for (int i = 0; i < 16; ++i) {
    uint32_t packed = 0;
    for (int channel = 0; channel < 3; ++channel) {
      const int value = static_cast<int>(palette[i] >> (16 - 8 * channel) & 0xFF);
      int digit = 0;
      while (digit < count && values[digit] != value) ++digit;
      if (digit == count) {
        if (count == 4) return false;
        values[count++] = value;
      }
      packed |= static_cast<uint32_t>(digit) << (8 * channel);
    }
    digits.rgb[i] = packed;
  }
  for (int d = 0; d < count; ++d)
    digits.levels[d] = SrgbByteToLinear(static_cast<uint8_t>(values[d]));
  return true;
}

// The picture at its own width and `height` rows (more than it has): each
// output row blends four input rows with its fixed weights, so every byte
// of it is one of 256 blends of four channel digits, a table per row; the
// resampler's horizontal pass at scale 1 then mixes each byte with its
// neighbours at 1/18 (Mitchell at whole pixels). The steps are loops over
// a row's bytes that the compiler vectorises, but for the table look-ups.
RgbImage StretchedRows(const IndexedImage& image, const Digits& digits, int height) {
  const int width = image.width;
  const size_t row_bytes = static_cast<size_t>(width) * 3;
  RgbImage out{width, height, std::vector<uint8_t>(row_bytes * static_cast<size_t>(height))};
  const std::array<uint8_t, kSrgbSteps + 1>& srgb = SrgbOfSteps();
  // The horizontal weights of a pixel's left and right neighbours and its own.
  const float side = Mitchell(1.0f), middle = Mitchell(0.0f);
  const float total = side + middle + side;
  const float w_side = side / total, w_middle = middle / total;

  // Each input row's bytes as digits, in rows of whole blocks of 16 bytes:
  // loops over blocks of a known length vectorise at every optimisation
  // level.
  constexpr size_t kBlock = 16;
  const size_t stride = (row_bytes + kBlock - 1) / kBlock * kBlock;
  std::vector<uint8_t> digit_rows(stride * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* in = image.pixels.data() + static_cast<size_t>(y) * width;
    uint8_t* to = digit_rows.data() + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const uint32_t rgb = digits.rgb[in[x] & 15];
      to[3 * x] = static_cast<uint8_t>(rgb);
      to[3 * x + 1] = static_cast<uint8_t>(rgb >> 8);
      to[3 * x + 2] = static_cast<uint8_t>(rgb >> 16);
    }
  }
  std::vector<uint8_t> keys(stride);
  std::vector<float> blends(stride + 6);
  std::vector<int32_t> steps(stride);
  std::array<float, 256> blend{};
  for (int y = 0; y < height; ++y) {
    const RowTaps taps = TapsOfRow(y, image.height, height);
    for (int key = 0; key < 256; ++key) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += digits.levels[key >> (6 - 2 * k) & 3] * taps.weight[k];
      blend[key] = sum;
    }
    std::array<const uint8_t*, 4> rows{};
    for (int k = 0; k < 4; ++k) {
      const int row = std::clamp(taps.first + k, 0, image.height - 1);
      rows[k] = digit_rows.data() + static_cast<size_t>(row) * stride;
    }
    for (size_t at = 0; at < stride; at += kBlock) {
      const uint8_t *d0 = rows[0] + at, *d1 = rows[1] + at, *d2 = rows[2] + at, *d3 = rows[3] + at;
      for (size_t i = 0; i < kBlock; ++i) {
        keys[at + i] = static_cast<uint8_t>(d0[i] << 6 | d1[i] << 4 | d2[i] << 2 | d3[i]);
      }
    }
    // b[i] is byte i's blend; the edge pixels repeat beyond the row.
    float* b = blends.data() + 3;
    for (size_t i = 0; i < stride; ++i) b[i] = blend[keys[i]];
    for (size_t c = 0; c < 3; ++c) {
      b[c - 3] = b[c];
      b[row_bytes + c] = b[row_bytes - 3 + c];
    }
    for (size_t at = 0; at < stride; at += kBlock) {
      for (size_t i = at; i < at + kBlock; ++i) {
        const float sum = b[i - 3] * w_side + b[i] * w_middle + b[i + 3] * w_side;
        // Clamped to 0-1 as steps: Catmull-Rom's overshoot stays within a few tenths.
        const auto step = static_cast<int32_t>(sum * kSrgbSteps + 0.5f);
        steps[i] = step < 0 ? 0 : step > kSrgbSteps ? kSrgbSteps : step;
      }
    }
    uint8_t* to = out.rgb.data() + static_cast<size_t>(y) * row_bytes;
    for (size_t i = 0; i < row_bytes; ++i) to[i] = srgb[static_cast<size_t>(steps[i])];
  }
  return out;
}

}  // namespace

IndexedImage ScaleUp(const IndexedImage& image, int n) {
  IndexedImage out{image.width * n, image.height * n, image.palette, {}};
  out.pixels.reserve(static_cast<size_t>(out.width) * out.height);
  std::vector<uint8_t> row(static_cast<size_t>(out.width));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(x) * n, n,
                  image.pixels[static_cast<size_t>(y) * image.width + x]);
    }
    // The widened row is built once and appended n times: with n = 2, indices 3 7 become two rows
    // of 3 3 7 7.
    for (int copy = 0; copy < n; ++copy)
      out.pixels.insert(out.pixels.end(), row.begin(), row.end());
  }
  return out;
}

RgbImage Resampled(const IndexedImage& image, int width, int height) {
  Digits digits;
  if (width == image.width && height > image.height && PaletteDigits(image.palette, digits)) {
    return StretchedRows(image, digits, height);
  }
  return ToRgb(Resize(ToLinear(image), width, height));
}

RgbImage FourThirds(const IndexedImage& image, int n) {
  return Resampled(image, image.width * n, image.width * n * 3 / 4);
}

namespace {

struct Size {
  int width = 0;
  int height = 0;
};

// A thumbnail's size: longest side `size`, at `shape`.
Size ThumbnailSize(int size, double shape) {
  Size thumbnail{size, size};
  if (shape >= 1) {
    thumbnail.height = std::max(1, static_cast<int>(std::lround(size / shape)));
  } else {
    thumbnail.width = std::max(1, static_cast<int>(std::lround(size * shape)));
  }
  return thumbnail;
}

}  // namespace

RgbImage Thumbnail(const LinearImage& image, int size, double shape) {
  const Size thumbnail = ThumbnailSize(size, shape);
  return ToRgb(Resize(image, thumbnail.width, thumbnail.height));
}

RgbImage Thumbnail(const IndexedImage& image, int size, double shape) {
  const Size thumbnail = ThumbnailSize(size, shape);
  if (auto shrunk = ShrunkFromIndices(image, thumbnail.width, thumbnail.height)) {
    return *std::move(shrunk);
  }
  return ToRgb(Resize(ToLinear(image), thumbnail.width, thumbnail.height));
}

}  // namespace convert
