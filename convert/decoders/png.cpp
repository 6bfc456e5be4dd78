#include "decoders/png.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "attribute_chunk.h"
#include "convert/image_limits.h"
#include "decoder_libraries.h"
#include "decoders/header_fields.h"
#include "orientation.h"
#include "pixel_rows.h"

namespace convert {
namespace {

// Room for the ancillary chunks (text, profiles) that are kept while the
// header is read: enough for any real file, not for a bomb of them.
constexpr size_t kChunkBytes = 16 << 20;
constexpr size_t kChunkCache = 64 << 20;

struct ContextFree {
  void operator()(spng_ctx* ctx) const { Spng().spng_ctx_free(ctx); }
};

[[noreturn]] void Refuse(int error) {
  if (error == SPNG_EOF || error == SPNG_IO_EOF || error == SPNG_EIDAT_TOO_SHORT) {
    throw std::runtime_error("the file ends before the picture is complete");
  }
  if (error == SPNG_ECHUNK_LIMITS) {
    throw std::runtime_error(
        "the PNG file holds more metadata (text and other chunks before its picture) than "
        "scrconv reads");
  }
  throw std::runtime_error(std::string("corrupt PNG file: ") + Spng().spng_strerror(error));
}

void Check(int error) {
  if (error != 0) Refuse(error);
}

// The egAT chunk's data, when the file has one before its pixels.
std::string_view AttributeChunk(spng_ctx* ctx) {
  uint32_t count = 0;
  if (Spng().spng_get_unknown_chunks(ctx, nullptr, &count) != 0 || count == 0) return {};
  std::vector<spng_unknown_chunk> chunks(count);
  if (Spng().spng_get_unknown_chunks(ctx, chunks.data(), &count) != 0) return {};
  for (const spng_unknown_chunk& chunk : chunks) {
    if (std::string_view(reinterpret_cast<const char*>(chunk.type), 4) == kAttributeChunk &&
        chunk.location != SPNG_AFTER_IDAT) {
      return {static_cast<const char*>(chunk.data), chunk.length};
    }
  }
  return {};
}

// An indexed picture: its indices unpacked from 1, 2, 4 or 8 bits, its
// colours from the palette with tRNS's alpha over black.
void DecodeIndexed(spng_ctx* ctx, const spng_ihdr& ihdr, DecodedImage& image) {
  spng_plte plte{};
  Check(Spng().spng_get_plte(ctx, &plte));
  spng_trns trns{};
  const bool has_trns = Spng().spng_get_trns(ctx, &trns) == 0;
  uint32_t colours[256] = {};
  for (uint32_t i = 0; i < plte.n_entries && i < 256; ++i) {
    const spng_plte_entry& e = plte.entries[i];
    const uint32_t alpha = has_trns && i < trns.n_type3_entries ? trns.type3_alpha[i] : 255;
    colours[i] = OverBlack(e.red, e.green, e.blue, alpha);
  }
  size_t bytes = 0;
  Check(Spng().spng_decoded_image_size(ctx, SPNG_FMT_PNG, &bytes));
  std::vector<uint8_t> packed(bytes);
  Check(Spng().spng_decode_image(ctx, packed.data(), packed.size(), SPNG_FMT_PNG, 0));
  const size_t w = ihdr.width, depth = ihdr.bit_depth;
  const size_t row_bytes = (w * depth + 7) / 8;
  const bool keep = KeepsIndices(image);
  bool in_palette = true;
  if (keep) image.indices.resize(w * ihdr.height);
  for (size_t y = 0; y < ihdr.height; ++y) {
    const uint8_t* row = packed.data() + y * row_bytes;
    for (size_t x = 0; x < w; ++x) {
      const size_t bit = x * depth;
      const unsigned index = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
      in_palette &= index < plte.n_entries;
      image.rgb[y * w + x] = colours[index];
      if (keep) image.indices[y * w + x] = static_cast<uint8_t>(index);
    }
  }
  if (keep && in_palette) {
    image.palette.assign(colours, colours + plte.n_entries);
    // The palette as stored, for an exact way back: the alpha is only for rgb.
    for (uint32_t i = 0; i < plte.n_entries; ++i) {
      const spng_plte_entry& e = plte.entries[i];
      image.palette[i] = uint32_t{e.red} << 16 | uint32_t{e.green} << 8 | e.blue;
    }
    // Written at one or two bits a pixel: back to the 16 attributes.
    if (const auto map = ReadAttributeChunk(AttributeChunk(ctx), image.palette)) {
      image.palette = map->palette;
      for (uint8_t& index : image.indices) index = map->attribute_of[index];
    }
  } else {
    image.indices.clear();  // a broken file: trust the colours only
  }
}

// The size and the colour type of IHDR, the orientation of an eXIf chunk
// before the pixels, as the decoder reads it, and what libspng keeps of the
// chunks before them.
void ProbePng(std::string_view bytes, ImageHeader& h) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t size = bytes.size();
  if (size < 24) return;
  h.width = Big32(p + 16), h.height = Big32(p + 20);
  h.indexed = size > 25 && p[25] == 3;
  uint64_t kept = 0;
  for (size_t at = 8; at + 8 <= size;) {
    const uint64_t length = Big32(p + at);
    const std::string_view type(reinterpret_cast<const char*>(p + at + 4), 4);
    if (type == "IDAT" || type == "IEND") {
      h.metadata_bytes = kept;
      return;
    }
    if (type == "eXIf" && at + 8 + length <= size) {
      h.orientation = ExifOrientation(p + at + 8, static_cast<size_t>(length));
    }
    // Compressed text and profiles are kept inflated: as large as the cache.
    const bool inflated = type == "zTXt" || type == "iTXt" || type == "iCCP";
    kept += inflated ? kChunkCache : length;
    at += 12 + length;
  }
}

// The ancillary chunks that libspng keeps, and an indexed picture's packed
// rows, a byte a pixel at most.
DecodingCost PngCost(const ImageHeader& header, const LeastSize& least) {
  DecodingCost cost = DecodesAsStored(header, least);
  cost.working_bytes = std::min<uint64_t>(header.metadata_bytes, kChunkCache);
  if (header.indexed) cost.working_bytes += static_cast<uint64_t>(header.width * header.height);
  return cost;
}

}  // namespace

DecodedImage DecodePng(std::string_view bytes) {
  std::unique_ptr<spng_ctx, ContextFree> owner(Spng().spng_ctx_new(0));
  spng_ctx* ctx = owner.get();
  if (ctx == nullptr) throw std::bad_alloc();
  Spng().spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
  Spng().spng_set_chunk_limits(ctx, kChunkBytes, kChunkCache);
  Spng().spng_set_option(ctx, SPNG_KEEP_UNKNOWN_CHUNKS, 1);
  Check(Spng().spng_set_png_buffer(ctx, bytes.data(), bytes.size()));
  spng_ihdr ihdr{};
  Check(Spng().spng_get_ihdr(ctx, &ihdr));
  CheckImageSize(ihdr.width, ihdr.height);
  // Reading the eXIf chunk reads every chunk before the pixels: damage there
  // is reported here.
  spng_exif exif{};
  int orientation = 1;
  if (const int found = Spng().spng_get_exif(ctx, &exif); found == 0) {
    orientation = ExifOrientation(reinterpret_cast<const uint8_t*>(exif.data), exif.length);
  } else if (found != SPNG_ECHUNKAVAIL) {
    Refuse(found);
  }
  DecodedImage image;
  StartImage(image, static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
  if (ihdr.color_type == SPNG_COLOR_TYPE_INDEXED) {
    DecodeIndexed(ctx, ihdr, image);
  } else {
    // Straight into the picture's words: four bytes a pixel either way.
    Check(Spng().spng_decode_image(ctx, image.rgb.data(), image.rgb.size() * sizeof(uint32_t),
                                   SPNG_FMT_RGBA8, SPNG_DECODE_TRNS));
    RgbaBytesToRgb(image.rgb);
  }
  // The chunks after the pixels: the last IDAT's checksum, and IEND with its
  // own, which a whole file ends with.
  if (const int after = Spng().spng_decode_chunks(ctx); after != 0) {
    if (after == SPNG_EOF || after == SPNG_IO_EOF) {
      throw std::runtime_error("corrupt PNG file: it ends without its IEND chunk");
    }
    Refuse(after);
  }
  ApplyOrientation(image, orientation);
  return image;
}

const ImageDecoder kPngDecoder = {
    .format = &kPngFormat,
    .probe = ProbePng,
    .decode = [](std::string_view bytes, const LeastSize&) { return DecodePng(bytes); },
    .cost = PngCost,
};

}  // namespace convert
