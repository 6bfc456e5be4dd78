#include "decoders/bmp.h"

#include <bit>
#include <stdexcept>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "convert/image_limits.h"
#include "decoders/header_fields.h"
#include "pixel_rows.h"

namespace convert {
namespace {

constexpr uint64_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;
enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

[[noreturn]] void Corrupt(const std::string& why) {
  throw std::runtime_error("corrupt BMP file: " + why);
}

// One channel's bits by its mask, widened to 0-255.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t top = 0;
  explicit Channel(uint32_t m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    top = m >> shift;
  }
  uint32_t Of(uint32_t v) const {
    if (mask == 0) return 0;
    return static_cast<uint32_t>(uint64_t{(v & mask) >> shift} * 255 / top);
  }
};

struct Header {
  int64_t width = 0, height = 0;
  bool top_down = false;
  uint32_t bits = 0, compression = kRgb, colours_used = 0;
  uint32_t masks[3] = {0, 0, 0};
  uint64_t palette_at = 0;
  uint32_t palette_entry = 4;
};

Header ReadHeader(const ByteReader& r) {
  Header h;
  const uint32_t size = r.U32(kFileHeaderBytes);
  const uint64_t info = kFileHeaderBytes;
  if (size == kCoreHeaderBytes) {
    h.width = r.U16(info + 4);
    h.height = r.U16(info + 6);
    h.bits = r.U16(info + 10);
    h.palette_entry = 3;
  } else if (size >= 40 && size <= 4096) {
    h.width = r.S32(info + 4);
    const int32_t height = r.S32(info + 8);
    h.top_down = height < 0;
    h.height = h.top_down ? -int64_t{height} : height;
    h.bits = r.U16(info + 14);
    h.compression = r.U32(info + 16);
    h.colours_used = r.U32(info + 32);
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
      // In the header from version 2 on, else right after it.
      const uint64_t masks = size >= 52 ? info + 40 : info + size;
      for (int i = 0; i < 3; ++i) h.masks[i] = r.U32(masks + 4 * i);
      if (size < 52) h.palette_at = (h.compression == kAlphaBitFields ? 16 : 12);
    }
  } else {
    Corrupt("an information header of " + std::to_string(size) + " bytes");
  }
  h.palette_at += info + size;
  return h;
}

// The red, green and blue of a 16-, 24- or 32-bit value: by the header's bit
// fields, else 5 bits each for 16 bits and a byte each for 24 and 32.
struct Channels {
  Channel red, green, blue;
  uint32_t Rgb(uint32_t v) const { return red.Of(v) << 16 | green.Of(v) << 8 | blue.Of(v); }
};

Channels ChannelsOf(const Header& h, bool fields) {
  if (fields) return {Channel(h.masks[0]), Channel(h.masks[1]), Channel(h.masks[2])};
  if (h.bits == 16) return {Channel(0x7C00u), Channel(0x03E0u), Channel(0x001Fu)};
  return {Channel(0xFF0000u), Channel(0x00FF00u), Channel(0x0000FFu)};
}

// An indexed picture's colours: as many as it says it uses, at most as many
// as its bits can index.
std::vector<uint32_t> ReadPalette(const ByteReader& r, const Header& h) {
  const uint32_t most = 1u << h.bits;
  const uint32_t count = h.colours_used == 0 || h.colours_used > most ? most : h.colours_used;
  const uint8_t* p = r.At(h.palette_at, uint64_t{count} * h.palette_entry);
  std::vector<uint32_t> palette;
  for (uint32_t i = 0; i < count; ++i, p += h.palette_entry) {
    palette.push_back(uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
  }
  return palette;
}

// The picture being filled: its colours, and an indexed picture's indices
// with whether every one of them is in the palette.
struct Canvas {
  Canvas(DecodedImage& picture, const std::vector<uint32_t>& colours, bool indexed,
         bool rows_top_down)
      : image(picture),
        palette(colours),
        indices(indexed ? picture.rgb.size() : 0),
        width(static_cast<size_t>(picture.width)),
        height(static_cast<size_t>(picture.height)),
        top_down(rows_top_down) {}
  // Stored rows run bottom-up unless the height is negative.
  size_t RowOf(size_t stored) const { return top_down ? stored : height - 1 - stored; }
  void PutIndex(size_t x, size_t y, uint32_t index) {
    in_palette &= index < palette.size();
    indices[y * width + x] = static_cast<uint8_t>(index);
    image.rgb[y * width + x] = index < palette.size() ? palette[index] : 0;
  }

  DecodedImage& image;
  const std::vector<uint32_t>& palette;
  std::vector<uint8_t> indices;
  const size_t width, height;
  const bool top_down;
  bool in_palette = true;
};

// Uncompressed rows, each padded to whole words: indices of 1, 4 or 8 bits,
// or values of 16, 24 or 32 bits.
void ReadRows(const ByteReader& r, const Header& h, uint64_t pixels_at, uint64_t row_bytes,
              bool indexed, const Channels& channels, Canvas& canvas) {
  const uint8_t* data = r.At(pixels_at, row_bytes * canvas.height);
  for (size_t s = 0; s < canvas.height; ++s) {
    const uint8_t* row = data + s * row_bytes;
    const size_t y = canvas.RowOf(s);
    for (size_t x = 0; x < canvas.width; ++x) {
      if (indexed) {
        const size_t bit = x * h.bits;
        canvas.PutIndex(x, y, (row[bit / 8] >> (8 - h.bits - bit % 8)) & ((1u << h.bits) - 1));
        continue;
      }
      const uint8_t* p = row + x * (h.bits / 8);
      const uint32_t v = h.bits == 16   ? uint32_t{p[0]} | p[1] << 8
                         : h.bits == 24 ? uint32_t{p[0]} | p[1] << 8 | p[2] << 16
                                        : uint32_t{p[0]} | p[1] << 8 | p[2] << 16 |
                                              static_cast<uint32_t>(p[3]) << 24;
      canvas.image.rgb[y * canvas.width + x] = channels.Rgb(v);
    }
  }
}

// Indices of 4 or 8 bits in runs and literal stretches, with escapes that
// end a row, end the picture or skip ahead. Pixels that the runs skip stay
// index 0.
void ReadRuns(const ByteReader& r, const Header& h, uint64_t pixels_at, Canvas& canvas) {
  std::vector<uint32_t>& rgb = canvas.image.rgb;
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = canvas.palette.empty() ? 0 : canvas.palette[0];
  const bool four = h.compression == kRle4;
  uint64_t at = pixels_at;
  size_t x = 0, s = 0;
  auto put = [&](uint32_t index) {
    if (x < canvas.width && s < canvas.height) canvas.PutIndex(x, canvas.RowOf(s), index);
    ++x;
  };
  for (bool done = false; !done;) {
    const uint32_t count = r.U8(at), value = r.U8(at + 1);
    at += 2;
    if (count > 0) {
      for (uint32_t k = 0; k < count; ++k) put(four ? (k % 2 ? value & 15 : value >> 4) : value);
    } else if (value == 0) {
      x = 0, ++s;
    } else if (value == 1) {
      done = true;
    } else if (value == 2) {
      x += r.U8(at), s += r.U8(at + 1);
      at += 2;
    } else {
      const uint64_t n = four ? (value + 1) / 2 : value;
      const uint8_t* p = r.At(at, n);
      for (uint32_t k = 0; k < value; ++k) {
        put(four ? (k % 2 ? p[k / 2] & 15 : p[k / 2] >> 4) : p[k]);
      }
      at += (n + 1) / 2 * 2;  // to a whole word
    }
    if (s >= canvas.height) done = true;
  }
}

// An indexed picture's indices are kept beside its colours, a byte a pixel.
DecodingCost BmpCost(const ImageHeader& header, const LeastSize& least) {
  DecodingCost cost = DecodesAsStored(header, least);
  cost.working_bytes = static_cast<uint64_t>(header.width * header.height);
  return cost;
}

// The size at the header's offsets for its two kinds.
void ProbeBmp(std::string_view bytes, ImageHeader& h) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t size = bytes.size();
  if (size >= 26 && Little32(p + 14) == kCoreHeaderBytes) {
    h.width = Little16(p + 18), h.height = Little16(p + 20);
  } else if (size >= 26) {
    h.width = static_cast<int32_t>(Little32(p + 18));
    const int64_t height = static_cast<int32_t>(Little32(p + 22));
    h.height = height < 0 ? -height : height;
  }
}

}  // namespace

DecodedImage DecodeBmp(std::string_view bytes) {
  const ByteReader r(bytes);
  if (!LooksLikeBmp(bytes)) Corrupt("no BM signature");
  const Header h = ReadHeader(r);
  const uint64_t pixels_at = r.U32(10);
  CheckImageSize(h.width, h.height);
  const bool indexed = h.bits == 1 || h.bits == 4 || h.bits == 8;
  const bool rle = h.compression == kRle8 || h.compression == kRle4;
  if (rle && h.bits != (h.compression == kRle8 ? 8u : 4u)) {
    Corrupt("run-length encoding with " + std::to_string(h.bits) + " bits a pixel");
  }
  if (rle && h.top_down)
    Corrupt("run-length encoded rows stored top-down, which BMP does not allow");
  const bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
  if (!(h.compression == kRgb || rle || (fields && (h.bits == 16 || h.bits == 32)))) {
    Corrupt("compression " + std::to_string(h.compression) + " with " + std::to_string(h.bits) +
            " bits a pixel");
  }
  if (!indexed && h.bits != 16 && h.bits != 24 && h.bits != 32) {
    Corrupt(std::to_string(h.bits) + " bits a pixel");
  }
  const std::vector<uint32_t> palette = indexed ? ReadPalette(r, h) : std::vector<uint32_t>{};
  const Channels channels = ChannelsOf(h, fields);

  const uint64_t row_bytes = (uint64_t(h.width) * h.bits + 31) / 32 * 4;
  // Uncompressed rows must be there before their memory is taken.
  if (!rle) r.At(pixels_at, row_bytes * static_cast<uint64_t>(h.height));
  DecodedImage image;
  StartImage(image, static_cast<int>(h.width), static_cast<int>(h.height));
  const bool keep = indexed && KeepsIndices(image);
  Canvas canvas(image, palette, indexed, h.top_down);
  if (rle) {
    ReadRuns(r, h, pixels_at, canvas);
  } else {
    ReadRows(r, h, pixels_at, row_bytes, indexed, channels, canvas);
  }
  if (keep && canvas.in_palette) {
    image.palette = palette;
    image.indices = std::move(canvas.indices);
  }
  return image;
}

const ImageDecoder kBmpDecoder = {
    .format = &kBmpFormat,
    .probe = ProbeBmp,
    .decode = [](std::string_view bytes, const LeastSize&) { return DecodeBmp(bytes); },
    .cost = BmpCost,
};

}  // namespace convert
