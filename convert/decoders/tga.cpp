#include "decoders/tga.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "decoders/tga_header.h"
#include "convert/image_limits.h"
#include "decoders/header_fields.h"
#include "pixel_rows.h"

namespace convert {
namespace {

constexpr uint32_t kRightToLeft = 0x10;
constexpr uint32_t kTopToBottom = 0x20;

[[noreturn]] void Corrupt(const std::string& why) {
  throw std::runtime_error("corrupt TGA file: " + why);
}

// One stored value of `bytes` bytes as 0xRRGGBB over black.
uint32_t Colour(const uint8_t* p, uint32_t bytes, bool alpha) {
  switch (bytes) {
    case 1:
      return uint32_t{p[0]} * 0x010101u;
    case 2: {
      const uint32_t v = p[0] | p[1] << 8;  // 5 bits each, red highest
      auto five = [](uint32_t c) { return (c << 3) | (c >> 2); };
      return five(v >> 10 & 31) << 16 | five(v >> 5 & 31) << 8 | five(v & 31);
    }
    case 3:
      return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    default:
      return OverBlack(p[2], p[1], p[0], alpha ? p[3] : 255);
  }
}

// A stored pixel as 0xRRGGBB: an index into the colour map, a true colour,
// or grey (with 16 bits grey and alpha, the grey byte first).
struct PixelFormat {
  bool mapped = false;
  bool grey = false;
  bool alpha = false;
  uint32_t step = 1;  // bytes a pixel
  uint32_t map_first = 0;
  std::vector<uint32_t> map;

  uint32_t Of(const uint8_t* p) const {
    if (mapped) {
      const uint32_t index = step == 1 ? p[0] : p[0] | p[1] << 8;
      if (index < map_first || index - map_first >= map.size()) {
        Corrupt("a colour index outside the colour map");
      }
      return map[index - map_first];
    }
    if (grey) {
      return step == 2 ? OverBlack(p[0], p[0], p[0], alpha ? p[1] : 255) : Colour(p, 1, false);
    }
    return Colour(p, step, alpha);
  }
};

// The pixels stored one after another, as many as `stored` holds.
void ReadPlain(const ByteReader& r, uint64_t at, const PixelFormat& format,
               std::vector<uint32_t>& stored) {
  const uint64_t count = stored.size();
  const uint8_t* p = r.At(at, count * format.step);
  for (size_t i = 0; i < count; ++i) stored[i] = format.Of(p + i * format.step);
}

// Packets of up to 128 pixels: a run of one pixel repeated, or the pixels
// one after another.
void ReadPackets(const ByteReader& r, uint64_t at, const PixelFormat& format,
                 std::vector<uint32_t>& stored) {
  const uint64_t count = stored.size();
  const uint32_t step = format.step;
  size_t i = 0;
  while (i < count) {
    const uint32_t head = r.U8(at++);
    const size_t run = (head & 0x7F) + 1;
    if (i + run > count) Corrupt("a run past the end of the picture");
    if (head & 0x80) {
      const uint32_t v = format.Of(r.At(at, step));
      at += step;
      for (size_t k = 0; k < run; ++k) stored[i++] = v;
    } else {
      const uint8_t* p = r.At(at, uint64_t{run} * step);
      at += uint64_t{run} * step;
      for (size_t k = 0; k < run; ++k) stored[i++] = format.Of(p + k * step);
    }
  }
}

// The pixels in the order stored, placed by the origin bits: bottom-up and
// left to right unless they say otherwise.
void PlaceByOrigin(std::vector<uint32_t>& stored, size_t width, size_t height,
                   uint32_t descriptor) {
  if ((descriptor & kTopToBottom) == 0) {
    for (size_t y = 0; y < height / 2; ++y) {
      std::swap_ranges(stored.begin() + static_cast<ptrdiff_t>(y * width),
                       stored.begin() + static_cast<ptrdiff_t>((y + 1) * width),
                       stored.begin() + static_cast<ptrdiff_t>((height - 1 - y) * width));
    }
  }
  if ((descriptor & kRightToLeft) != 0) {
    for (size_t y = 0; y < height; ++y) {
      std::reverse(stored.begin() + static_cast<ptrdiff_t>(y * width),
                   stored.begin() + static_cast<ptrdiff_t>((y + 1) * width));
    }
  }
}

// The size in the header.
void ProbeTga(std::string_view bytes, ImageHeader& h) {
  if (const std::optional<TgaHeader> header = ReadTgaHeader(bytes)) {
    h.width = header->width, h.height = header->height;
  }
}

}  // namespace

DecodedImage DecodeTga(std::string_view bytes) {
  const ByteReader r(bytes);
  const std::optional<TgaHeader> header = ReadTgaHeader(bytes);
  if (!header) EndsEarly();
  const TgaHeader& h = *header;
  const uint32_t kind = h.kind(), bits = h.bits, width = h.width, height = h.height;
  if (h.type > 11 || kind < 1 || kind > 3 || h.map_type > 1) {
    Corrupt("image type " + std::to_string(h.type));
  }
  const bool mapped = kind == 1;
  if (mapped != (h.map_type == 1)) Corrupt("a colour map that does not belong to its image type");
  const bool bits_ok = mapped      ? bits == 8 || bits == 16
                       : kind == 2 ? bits == 15 || bits == 16 || bits == 24 || bits == 32
                                   : bits == 8 || bits == 16;
  if (!bits_ok) Corrupt(std::to_string(bits) + " bits a pixel");
  CheckImageSize(width, height);

  uint64_t at = kTgaHeaderBytes + h.id_bytes;
  PixelFormat format;
  format.mapped = mapped;
  format.grey = kind == 3;
  format.alpha = (h.descriptor & 0x0F) != 0;
  format.step = h.pixel_bytes();
  format.map_first = h.map_first;
  if (h.map_type == 1) {
    if (h.map_bits != 15 && h.map_bits != 16 && h.map_bits != 24 && h.map_bits != 32) {
      Corrupt(std::to_string(h.map_bits) + " bits a colour map entry");
    }
    const uint32_t entry = h.map_entry_bytes();
    const uint8_t* entries = r.At(at, uint64_t{h.map_count} * entry);
    for (uint32_t i = 0; i < h.map_count; ++i) {
      format.map.push_back(Colour(entries + i * entry, entry, true));
    }
    at += uint64_t{h.map_count} * entry;
  }

  // The pixels' bytes must be there before their memory is taken: a run
  // packet of at least two bytes gives at most 128 pixels.
  const uint64_t count = uint64_t{width} * height;
  const bool packed = h.packed();
  if (!packed) r.At(at, count * format.step);
  if (packed && (r.size() - std::min<uint64_t>(at, r.size())) * 64 < count) EndsEarly();
  DecodedImage image;
  StartImage(image, static_cast<int>(width), static_cast<int>(height));
  if (packed) {
    ReadPackets(r, at, format, image.rgb);
  } else {
    ReadPlain(r, at, format, image.rgb);
  }
  PlaceByOrigin(image.rgb, width, height, h.descriptor);
  return image;
}

const ImageDecoder kTgaDecoder = {
    .format = &kTgaFormat,
    .probe = ProbeTga,
    .decode = [](std::string_view bytes, const LeastSize&) { return DecodeTga(bytes); },
    .cost = DecodesAsStored,
};

}  // namespace convert
