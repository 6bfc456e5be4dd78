// The picture-quality benchmark's helper: an image fitted into the screen
// exactly as scrconv fits it before choosing its palette and dithering,
// written as a 16-bit PPM of the whole 640 x 350 screen in sRGB, with the
// area that the picture fills (not the bars) printed as "X Y WIDTH HEIGHT".
// Measured against this, a conversion's error is its palette's and its
// dithering's alone, not the fit's.
//   scrview_quality_fit IMAGE OUT.ppm
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "convert/colour.h"
#include "convert/file_io.h"
#include "convert/image_decoder.h"
#include "convert/image_to_scr.h"

namespace {

// sRGB encoded to 16 bits, so that the reference keeps the fit's precision.
uint16_t LinearToSrgb16(float linear) {
  const float c = std::fmin(std::fmax(linear, 0.0f), 1.0f);
  const float srgb = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
  return static_cast<uint16_t>(std::lround(srgb * 65535.0f));
}

std::string Ppm16(const convert::LinearImage& image) {
  std::string out =
      "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n65535\n";
  out.reserve(out.size() + image.pixels.size() * 6);
  for (const convert::Linear& c : image.pixels) {
    for (const float channel : {c.r, c.g, c.b}) {
      const uint16_t v = LinearToSrgb16(channel);
      out.push_back(static_cast<char>(v >> 8));
      out.push_back(static_cast<char>(v & 0xFF));
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: scrview_quality_fit IMAGE OUT.ppm\n");
    return 2;
  }
  try {
    const std::filesystem::path in = argv[1];
    const std::string extension = in.extension().empty() ? "" : in.extension().string().substr(1);
    const convert::DecodedImage image =
        convert::DecodeImage(convert::ReadWholeFile(in), extension, convert::LeastSizeForScreen);
    const convert::FittedPicture fitted = convert::FitImageToScreen(image);
    convert::ReplaceFile(argv[2], Ppm16(fitted.screen));
    std::printf("%d %d %d %d\n", fitted.area.x, fitted.area.y, fitted.area.width,
                fitted.area.height);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "scrview_quality_fit: %s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
