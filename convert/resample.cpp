#include "convert/resample.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>

#include <algorithm>
#include <stdexcept>

namespace convert {

static_assert(sizeof(Linear) == 3 * sizeof(float), "Linear is three packed floats");

LinearImage Resize(const LinearImage& image, int width, int height) {
  LinearImage out{width, height, std::vector<Linear>(static_cast<size_t>(width) * height)};
  ResizeInto(image, width, height, out.pixels.data(), width);
  return out;
}

void ResizeInto(const LinearImage& image, int width, int height, Linear* out, int out_stride) {
  if (!stbir_resize_float_generic(reinterpret_cast<const float*>(image.pixels.data()), image.width,
                                  image.height, 0, reinterpret_cast<float*>(out), width, height,
                                  out_stride * static_cast<int>(sizeof(Linear)), 3,
                                  STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                                  STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_LINEAR, nullptr)) {
    throw std::runtime_error("out of memory");
  }
}

LinearImage ShrinkToLinear(const std::vector<uint32_t>& rgb, int width, int height, int kx,
                           int ky) {
  LinearImage out{(width + kx - 1) / kx, (height + ky - 1) / ky, {}};
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  const std::array<float, 256>& linear = SrgbToLinearTable();
  for (int y = 0; y < height; ++y) {
    Linear* sums = out.pixels.data() + static_cast<size_t>(y / ky) * out.width;
    const uint32_t* in = rgb.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      Linear& sum = sums[x / kx];
      sum.r += linear[in[x] >> 16 & 0xFF];
      sum.g += linear[in[x] >> 8 & 0xFF];
      sum.b += linear[in[x] & 0xFF];
    }
  }
  for (int y = 0; y < out.height; ++y) {
    const int rows = std::min(ky, height - y * ky);
    for (int x = 0; x < out.width; ++x) {
      const auto n = static_cast<float>(rows * std::min(kx, width - x * kx));
      Linear& c = out.pixels[static_cast<size_t>(y) * out.width + x];
      c.r /= n, c.g /= n, c.b /= n;
    }
  }
  return out;
}

LinearImage ToLinear(const IndexedImage& image) {
  std::array<Linear, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[i] = RgbToLinear(image.palette[i]);
  LinearImage out{image.width, image.height, {}};
  out.pixels.reserve(image.pixels.size());
  for (const uint8_t index : image.pixels) out.pixels.push_back(colours[index & 15]);
  return out;
}

RgbImage ToRgb(const LinearImage& image) {
  RgbImage out{image.width, image.height, {}};
  out.rgb.reserve(image.pixels.size() * 3);
  for (const Linear& c : image.pixels) {
    out.rgb.push_back(LinearToSrgbByte(c.r));
    out.rgb.push_back(LinearToSrgbByte(c.g));
    out.rgb.push_back(LinearToSrgbByte(c.b));
  }
  return out;
}

}  // namespace convert
