/*
 * Checks and converts the arguments of the Python module's calls and hands them to the convert
 * library. Palettes, attributes and pixels arrive as raw byte strings; ColoursOf, AttributesOf and
 * PixelCount test their sizes and values and throw ArgumentError with a text that names the wrong
 * value. RgbImage or IndexedImage makes the image and ImageOptionsOf the options that Convert
 * takes; its Picture has the same form as that of Decode. The functions share no changing state,
 * only a file size that is worked out once.
 */
#include "scr_calls.h"

#include <algorithm>
#include <cctype>

#include "convert/image_limits.h"
#include "convert/scr_codec.h"
#include "convert/scr_sniff.h"
#include "convert/scr_views.h"
#include "ega/screen.h"

namespace scrview_python {
namespace {

// 640 x 350 = 224000 pixels, one byte each in an attribute string.
constexpr size_t kScrPixels = static_cast<size_t>(ega::kScreenWidth) * ega::kScreenHeight;
constexpr int kMaxColour = 63;
constexpr int kMaxAttribute = 15;
constexpr int kMaxScale = 8;  // scrconv's --scale

// Column first, then row, both from 0: pixel 1290 at width 640 is (10, 2). The width must not be
// 0; callers come here only with a pixel in hand, so it is not.
std::string PixelPlace(size_t pixel, int64_t width) {
  const auto w = static_cast<size_t>(width);
  return "(" + std::to_string(pixel % w) + ", " + std::to_string(pixel / w) + ")";
}

std::array<uint8_t, 16> ColoursOf(std::string_view palette) {
  if (palette.size() != 16) {
    throw ArgumentError("the palette has " + std::to_string(palette.size()) +
                        " colours; an SCR picture has 16");
  }
  std::array<uint8_t, 16> colours{};
  for (size_t a = 0; a < colours.size(); ++a) {
    // The cast comes before the comparison because char may be signed: byte 0xC8 has to count as
    // 200 and be refused, not pass as a negative number.
    colours[a] = static_cast<uint8_t>(palette[a]);
    if (colours[a] > kMaxColour) {
      throw ArgumentError("palette colour " + std::to_string(a) + " is " +
                          std::to_string(colours[a]) + " (at most 63)");
    }
  }
  return colours;
}

std::vector<uint8_t> AttributesOf(std::string_view attributes) {
  if (attributes.size() != kScrPixels) {
    throw ArgumentError("the attributes are " + std::to_string(attributes.size()) +
                        " bytes; 640 × 350 pixels need " + std::to_string(kScrPixels));
  }
  std::vector<uint8_t> pixels(attributes.begin(), attributes.end());
  // Finds the first wrong pixel in row order, so the message can name its place.
  const auto wrong = std::find_if(pixels.begin(), pixels.end(),
                                  [](uint8_t attribute) { return attribute > kMaxAttribute; });
  if (wrong != pixels.end()) {
    throw ArgumentError("the pixel at " +
                        PixelPlace(static_cast<size_t>(wrong - pixels.begin()), ega::kScreenWidth) +
                        " has attribute " + std::to_string(*wrong) + " (at most 15)");
  }
  return pixels;
}

// The converter's limits, refused with scrconv's reasons before a size is
// multiplied.
size_t PixelCount(int64_t width, int64_t height) {
  try {
    convert::CheckImageSize(width, height);
  } catch (const std::runtime_error& error) {
    // Rethrown as ArgumentError, so that a bad size reaches the caller as the same type as other
    // bad arguments.
    throw ArgumentError(error.what());
  }
  return static_cast<size_t>(width) * static_cast<size_t>(height);
}

}  // namespace

size_t ScrFileBytes() {
  // Measured from the encoder itself on the first call and kept, so the number cannot drift from
  // what EncodeScr writes. This relies on the result's length not depending on the pixels passed.
  static const size_t bytes = convert::EncodeScr({}, {}).size();
  return bytes;
}

Picture Decode(std::string_view bytes) {
  const convert::ScrPicture decoded = convert::DecodeScr(bytes);
  Picture picture;
  picture.colours = decoded.colours;
  picture.attributes.assign(decoded.image.pixels.begin(), decoded.image.pixels.end());
  picture.file_bytes = decoded.file_bytes;
  picture.header_complete = decoded.header_complete;
  picture.complete = decoded.complete;
  if (!picture.complete) {
    // Only a short input gets a warning; for a complete one the text stays empty. The palette is
    // mentioned only when the header itself was cut.
    picture.warning = "the file has " + std::to_string(bytes.size()) + " of " +
                      std::to_string(ScrFileBytes()) +
                      " bytes; the rest is shown as the viewer shows it" +
                      (picture.header_complete ? "" : ", in the default palette");
  }
  return picture;
}

std::string Encode(std::string_view palette, std::string_view attributes) {
  // C++ leaves the order of the two checks open, so when both arguments are wrong either one may
  // be reported.
  return convert::EncodeScr(ColoursOf(palette), AttributesOf(attributes));
}

convert::ImageOptions ImageOptionsOf(const std::string& palette, const std::string& dither) {
  convert::ImageOptions options;
  if (palette == "best") {
    options.palette = convert::PaletteChoice::kBest;
  } else if (palette == "default") {
    options.palette = convert::PaletteChoice::kDefault;
  } else {
    // The names are matched exactly, case included, and there is no fallback: an empty string is
    // refused too.
    throw ArgumentError("palette is best or default, not '" + palette + "'");
  }
  if (dither == "fs") {
    options.dither = convert::Dither::kFloydSteinberg;
  } else if (dither == "ordered") {
    options.dither = convert::Dither::kOrdered;
  } else if (dither == "none") {
    options.dither = convert::Dither::kNone;
  } else {
    throw ArgumentError("dither is fs, ordered or none, not '" + dither + "'");
  }
  return options;
}

convert::DecodedImage RgbImage(std::string_view rgb, int64_t width, int64_t height) {
  const size_t pixels = PixelCount(width, height);
  // The length must match exactly, with no padding between rows: 2 x 1 pixels need 6 bytes.
  if (rgb.size() != 3 * pixels) {
    throw ArgumentError("the image has " + std::to_string(rgb.size()) + " bytes; " +
                        std::to_string(width) + " × " + std::to_string(height) +
                        " RGB pixels need " + std::to_string(3 * pixels));
  }
  convert::DecodedImage image;
  image.width = image.file_width = static_cast<int>(width);
  image.height = image.file_height = static_cast<int>(height);
  image.rgb.resize(pixels);
  const auto* bytes = reinterpret_cast<const uint8_t*>(rgb.data());
  for (size_t i = 0; i < pixels; ++i) {
    // Packs red, green and blue into 0xRRGGBB: bytes 255, 128, 0 become 0xFF8000. The palette and
    // indices are not filled here, unlike in IndexedImage.
    image.rgb[i] =
        uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
  }
  return image;
}

convert::DecodedImage IndexedImage(std::string_view indices, std::string_view rgb_palette,
                                   int64_t width, int64_t height) {
  const size_t pixels = PixelCount(width, height);
  // Whole RGB triples only: 48 bytes are 16 colours, 50 are refused. The limit of 256 is what a
  // one-byte index can reach.
  if (rgb_palette.empty() || rgb_palette.size() % 3 != 0 || rgb_palette.size() > 3 * 256) {
    throw ArgumentError("the palette has " + std::to_string(rgb_palette.size()) +
                        " bytes; it needs 3 (RGB) for each of 1 to 256 colours");
  }
  if (indices.size() != pixels) {
    throw ArgumentError("the image has " + std::to_string(indices.size()) + " bytes; " +
                        std::to_string(width) + " × " + std::to_string(height) + " pixels need " +
                        std::to_string(pixels));
  }
  const size_t colours = rgb_palette.size() / 3;
  const auto* rgb = reinterpret_cast<const uint8_t*>(rgb_palette.data());
  convert::DecodedImage image;
  image.width = image.file_width = static_cast<int>(width);
  image.height = image.file_height = static_cast<int>(height);
  for (size_t c = 0; c < colours; ++c) {
    image.palette.push_back(uint32_t{rgb[3 * c]} << 16 | uint32_t{rgb[3 * c + 1]} << 8 |
                            rgb[3 * c + 2]);
  }
  image.indices.assign(indices.begin(), indices.end());
  // The pixels are stored twice, as indices with their palette and as plain RGB, and the two must
  // agree.
  image.rgb.resize(pixels);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t index = image.indices[i];
    // Tested before the palette is read, as an index past its end would read outside the vector.
    // With 256 colours no byte can fail.
    if (index >= colours) {
      throw ArgumentError("the pixel at " + PixelPlace(i, width) + " has index " +
                          std::to_string(index) + ", but the palette has " +
                          std::to_string(colours) + " colours");
    }
    image.rgb[i] = image.palette[index];
  }
  return image;
}

Picture Convert(const convert::DecodedImage& image, const convert::ImageOptions& options) {
  const convert::ScrConversion scr = convert::ConvertToScr(image, options);
  Picture picture;
  picture.colours = scr.colours;
  picture.attributes.assign(scr.pixels.begin(), scr.pixels.end());
  // A converted picture has no file yet, so it gets the size that Encode would give it. The
  // warning and the completeness flags keep what Picture starts them with.
  picture.file_bytes = ScrFileBytes();
  return picture;
}

std::string FourThirds(std::string_view palette, std::string_view attributes, int scale) {
  if (scale < 1 || scale > kMaxScale) {
    throw ArgumentError("scale needs a number from 1 to 8, not " + std::to_string(scale));
  }
  // The braces evaluate from left to right, so a wrong palette is reported before wrong
  // attributes.
  const convert::IndexedImage image{ega::kScreenWidth, ega::kScreenHeight,
                                    convert::PaletteRgb(ColoursOf(palette)),
                                    AttributesOf(attributes)};
  const convert::RgbImage view = convert::FourThirds(image, scale);
  return std::string(view.rgb.begin(), view.rgb.end());
}

std::string PaletteRgb(std::string_view palette) {
  std::string rgb;
  // Writes three bytes a colour, red first, which is the layout that IndexedImage takes as its
  // palette.
  for (const uint32_t colour : convert::PaletteRgb(ColoursOf(palette))) {
    rgb += static_cast<char>(colour >> 16);
    rgb += static_cast<char>(colour >> 8 & 0xFF);
    rgb += static_cast<char>(colour & 0xFF);
  }
  return rgb;
}

// Applies the shared rule to bytes already read; the name serves only to give KindOf its string.
bool IsScrFile(std::string_view head, const std::filesystem::path& name) {
  // The head is the whole file when it is shorter than what the rule reads.
  return convert::IsScrPicture({head, head.size(), convert::KindOf(name.string())});
}

}  // namespace scrview_python
