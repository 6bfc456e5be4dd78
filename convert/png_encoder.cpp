#include "convert/png_encoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

#include "attribute_chunk.h"
#include "convert/file_io.h"
#include "png_compression.h"
#include "png_rows.h"

namespace convert {
namespace {

void PutU32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
}

void PutChunk(std::string& out, const char (&type)[5], std::string_view data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const size_t type_at = out.size();
  out.append(type, 4);
  out.append(data);
  PutU32(out, libdeflate_crc32(0, out.data() + type_at, data.size() + 4));
}

std::string Header(int width, int height, int bit_depth, int colour_type) {
  std::string ihdr;
  PutU32(ihdr, static_cast<uint32_t>(width));
  PutU32(ihdr, static_cast<uint32_t>(height));
  ihdr += static_cast<char>(bit_depth);
  ihdr += static_cast<char>(colour_type);
  ihdr.append(3, '\0');  // deflate, adaptive filtering, no interlace
  std::string out = "\x89PNG\r\n\x1a\n";
  PutChunk(out, "IHDR", ihdr);
  return out;
}

void CheckSize(int width, int height, size_t bytes, size_t bytes_per_pixel) {
  if (width <= 0 || height <= 0 || bytes != static_cast<size_t>(width) * height * bytes_per_pixel) {
    throw std::invalid_argument("the picture is empty or inconsistent");
  }
}

// A palette PNG; of a picture of few attributes, its indices mapped and its
// egAT chunk after PLTE.
std::string PalettePng(int width, int height, const uint32_t* colours, size_t count,
                       const uint8_t* indices, int bits, const PngSettings& settings,
                       const FewAttributes* few = nullptr) {
  std::string out = Header(width, height, bits, 3);
  std::string plte;
  for (size_t i = 0; i < count; ++i) {
    plte += static_cast<char>(colours[i] >> 16);
    plte += static_cast<char>(colours[i] >> 8);
    plte += static_cast<char>(colours[i]);
  }
  PutChunk(out, "PLTE", plte);
  if (few != nullptr) PutChunk(out, kAttributeChunk, few->chunk);
  PutChunk(out, "IDAT",
           Compressed(PackIndices(indices, width, height, bits, few ? &few->index_of : nullptr),
                      Pixels::kIndices, settings));
  PutChunk(out, "IEND", "");
  return out;
}

// The picture's colours in the order they first appear and each pixel's
// index among them, when it has at most 256.
bool FewColours(const RgbImage& image, std::vector<uint32_t>& colours,
                std::vector<uint8_t>& indices) {
  // Open addressing over twice the most colours kept; a run of one colour
  // costs one comparison a pixel.
  constexpr uint32_t kEmpty = 0xFFFFFFFF;
  constexpr size_t kSlots = 512;
  std::array<uint32_t, kSlots> keys;
  std::array<uint8_t, kSlots> values{};
  keys.fill(kEmpty);
  const size_t pixels = image.rgb.size() / 3;
  indices.resize(pixels);
  uint32_t last = kEmpty;
  uint8_t last_index = 0;
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = image.rgb.data() + 3 * i;
    const uint32_t rgb = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    if (rgb != last) {
      size_t slot = (rgb * 2654435761u) >> 23;  // the high 9 bits
      while (keys[slot] != kEmpty && keys[slot] != rgb) slot = (slot + 1) % kSlots;
      if (keys[slot] == kEmpty) {
        if (colours.size() == 256) return false;
        keys[slot] = rgb;
        values[slot] = static_cast<uint8_t>(colours.size());
        colours.push_back(rgb);
      }
      last = rgb;
      last_index = values[slot];
    }
    indices[i] = last_index;
  }
  return true;
}

// Colours that are all grey, as levels of a greyscale PNG of the fewest
// bits that holds each exactly (0x55 is level 1 of 2 bits): a 4:3 view of a
// grey photograph needs no palette, whose 768 bytes cost more than the
// levels' order gains.
struct Grey {
  int bits = 8;
  std::array<uint8_t, 256> level_of{};  // of each colour index
};
std::optional<Grey> GreyLevels(const std::vector<uint32_t>& colours) {
  for (const uint32_t rgb : colours) {
    if ((rgb >> 16 & 0xFF) != (rgb & 0xFF) || (rgb >> 8 & 0xFF) != (rgb & 0xFF))
      return std::nullopt;
  }
  Grey grey;
  for (const int bits : {1, 2, 4, 8}) {
    const uint32_t step = 255 / ((1u << bits) - 1);
    if (std::all_of(colours.begin(), colours.end(),
                    [step](uint32_t rgb) { return (rgb & 0xFF) % step == 0; })) {
      grey.bits = bits;
      for (size_t i = 0; i < colours.size(); ++i) {
        grey.level_of[i] = static_cast<uint8_t>((colours[i] & 0xFF) / step);
      }
      return grey;
    }
  }
  return grey;
}

}  // namespace

std::string EncodePng(const IndexedImage& image, const PngSettings& settings) {
  CheckSize(image.width, image.height, image.pixels.size(), 1);
  if (const auto few =
          settings.palette_bits == PaletteBits::kFewest ? InFewAttributes(image) : std::nullopt) {
    return PalettePng(image.width, image.height, few->colours.data(), few->colours.size(),
                      image.pixels.data(), few->bits, settings, &*few);
  }
  return PalettePng(image.width, image.height, image.palette.data(), image.palette.size(),
                    image.pixels.data(), 4, settings);
}

std::string EncodePng(const RgbImage& image, const PngSettings& settings) {
  CheckSize(image.width, image.height, image.rgb.size(), 3);
  std::vector<uint32_t> colours;
  std::vector<uint8_t> indices;
  if (FewColours(image, colours, indices)) {
    if (const auto grey = GreyLevels(colours)) {
      std::string out = Header(image.width, image.height, grey->bits, 0);
      PutChunk(out, "IDAT",
               Compressed(PackIndices(indices.data(), image.width, image.height, grey->bits,
                                      &grey->level_of),
                          Pixels::kIndices, settings));
      PutChunk(out, "IEND", "");
      return out;
    }
    const size_t n = colours.size();
    const int bits = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
    return PalettePng(image.width, image.height, colours.data(), n, indices.data(), bits, settings);
  }
  PackedRows rows{{}, static_cast<size_t>(image.width) * 3, 3, image.height};
  rows.bytes.reserve(rows.Stride() * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const char*>(image.rgb.data()) + y * rows.row_bytes;
    rows.bytes += '\0';
    rows.bytes.append(row, rows.row_bytes);
  }
  std::string out = Header(image.width, image.height, 8, 2);
  PutChunk(out, "IDAT", Compressed(rows, Pixels::kRgb, settings));
  PutChunk(out, "IEND", "");
  return out;
}

void WritePng(const IndexedImage& image, const std::filesystem::path& file,
              const PngSettings& settings) {
  ReplaceFile(file, EncodePng(image, settings));
}

void WritePng(const RgbImage& image, const std::filesystem::path& file) {
  ReplaceFile(file, EncodePng(image));
}

}  // namespace convert
