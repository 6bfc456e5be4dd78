#include "convert/image_to_scr.h"

#include <algorithm>
#include <cstdint>

#include "ega/colours.h"
#include "ega/screen.h"
#include "palette_choice.h"

namespace convert {
namespace {

// An indexed image of at most 16 EGA colours: its palette order and indices.
bool TakeIndexed(const DecodedImage& image, ScrConversion& out) {
  if (image.indices.size() != ega::kScreenPixels || image.palette.size() > 16) return false;
  out.colours = ega::kDefaultPalette;
  for (size_t i = 0; i < image.palette.size(); ++i) {
    const int ega = RgbToEga(image.palette[i]);
    if (ega < 0) return false;
    out.colours[i] = static_cast<uint8_t>(ega);
  }
  out.pixels = image.indices;
  return true;
}

// Any other image of at most 16 EGA colours: each colour at its default
// attribute when it has one, the others at the first free attributes.
bool TakeEgaColours(const DecodedImage& image, ScrConversion& out) {
  if (image.rgb.size() != ega::kScreenPixels) return false;
  std::array<bool, 64> seen{};
  std::vector<int> order;  // EGA colours in the order met
  std::array<int, 64> slot_of{};
  slot_of.fill(-1);
  std::vector<uint8_t> ega_of(ega::kScreenPixels);
  for (size_t i = 0; i < ega::kScreenPixels; ++i) {
    const int ega = RgbToEga(image.rgb[i]);
    if (ega < 0) return false;
    if (!seen[ega]) {
      seen[ega] = true;
      order.push_back(ega);
      if (order.size() > 16) return false;
    }
    ega_of[i] = static_cast<uint8_t>(ega);
  }
  std::array<bool, 16> used{};
  for (const int ega : order) {
    for (int a = 0; a < 16; ++a) {
      if (ega::kDefaultPalette[a] == ega && !used[a]) {
        slot_of[ega] = a, used[a] = true;
        break;
      }
    }
  }
  out.colours = ega::kDefaultPalette;
  for (const int ega : order) {
    if (slot_of[ega] >= 0) continue;
    const int free = static_cast<int>(std::find(used.begin(), used.end(), false) - used.begin());
    slot_of[ega] = free, used[free] = true;
    out.colours[free] = static_cast<uint8_t>(ega);
  }
  out.pixels.resize(ega::kScreenPixels);
  for (size_t i = 0; i < ega::kScreenPixels; ++i)
    out.pixels[i] = static_cast<uint8_t>(slot_of[ega_of[i]]);
  return true;
}

}  // namespace

ScrConversion ConvertToScr(const DecodedImage& image, const ImageOptions& options) {
  ScrConversion out;
  if (image.width == ega::kScreenWidth && image.height == ega::kScreenHeight &&
      (TakeIndexed(image, out) || TakeEgaColours(image, out))) {
    return out;
  }
  const ScreenArea area = image.file_width > 0 ? FitArea(image.file_width, image.file_height)
                                               : FitArea(image.width, image.height);
  const ShrinkBlock block = ShrinkBlockFor(image.width, image.height, area);
  return ConvertShrunkToScr(
      ShrinkToLinear(image.rgb, image.width, image.height, block.width, block.height), area,
      options);
}

FittedPicture FitImageToScreen(const DecodedImage& image) {
  const ScreenArea area = image.file_width > 0 ? FitArea(image.file_width, image.file_height)
                                               : FitArea(image.width, image.height);
  const ShrinkBlock block = ShrinkBlockFor(image.width, image.height, area);
  return FitToScreen(
      ShrinkToLinear(image.rgb, image.width, image.height, block.width, block.height), area);
}

// A large picture is first averaged in blocks down to 1.5 times the size it
// gets at least, so the filter still shrinks it by that much.
ShrinkBlock ShrinkBlockFor(int width, int height, const ScreenArea& area) {
  return {static_cast<int>(std::max<int64_t>(1, int64_t{width} * 2 / (int64_t{area.width} * 3))),
          static_cast<int>(std::max<int64_t>(1, int64_t{height} * 2 / (int64_t{area.height} * 3)))};
}

ScrConversion ConvertShrunkToScr(const LinearImage& shrunk, const ScreenArea& area,
                                 const ImageOptions& options) {
  ScrConversion out;
  const FittedPicture fitted = FitToScreen(shrunk, area);
  out.colours =
      options.palette == PaletteChoice::kBest ? ChooseBestPalette(fitted) : ega::kDefaultPalette;
  out.pixels = DitherToPalette(fitted, out.colours, options.dither);
  if (options.palette == PaletteChoice::kBest) RepeatUnusedColours(out.colours, out.pixels);
  return out;
}

bool TakesExactly(const DecodedImage& image) {
  ScrConversion unused;
  return image.width == ega::kScreenWidth && image.height == ega::kScreenHeight &&
         (TakeIndexed(image, unused) || TakeEgaColours(image, unused));
}

ImageSize LeastSizeForScreen(ImageSize file_size) {
  const ScreenArea area = FitArea(file_size.width, file_size.height);
  return {(area.width * 3 + 1) / 2, (area.height * 3 + 1) / 2};
}

namespace {

// The groups of EqualColours among the attributes marked in `among`.
std::vector<std::string> EqualColoursAmong(const std::array<uint8_t, 16>& colours,
                                           const std::array<bool, 16>& among) {
  std::vector<std::string> groups;
  std::array<bool, 16> told{};
  for (int a = 0; a < 16; ++a) {
    if (told[a] || !among[a]) continue;
    std::vector<int> same = {a};
    for (int b = a + 1; b < 16; ++b) {
      if (among[b] && colours[b] == colours[a]) same.push_back(b), told[b] = true;
    }
    if (same.size() < 2) continue;
    std::string text = "attributes ";
    for (size_t i = 0; i < same.size(); ++i) {
      text += (i == 0 ? "" : i + 1 == same.size() ? " and " : ", ") + std::to_string(same[i]);
    }
    groups.push_back(text + " (EGA " + std::to_string(colours[a]) + ")");
  }
  return groups;
}

}  // namespace

std::vector<std::string> EqualColours(const std::array<uint8_t, 16>& colours) {
  std::array<bool, 16> all{};
  all.fill(true);
  return EqualColoursAmong(colours, all);
}

std::vector<std::string> EqualColoursShown(const std::array<uint8_t, 16>& colours,
                                           const std::vector<uint8_t>& pixels) {
  std::array<bool, 16> shown{};
  for (const uint8_t a : pixels) shown[a & 15] = true;
  return EqualColoursAmong(colours, shown);
}

}  // namespace convert
