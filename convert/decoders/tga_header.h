#pragma once
// The 18-byte header of a TGA picture, and whether bytes are one by their
// header alone: TGA has no signature, so a file is taken for one only when
// its header has a TGA's shape and its length is what that header makes it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace convert {

inline constexpr uint64_t kTgaHeaderBytes = 18;

struct TgaHeader {
  uint32_t id_bytes = 0;
  uint32_t map_type = 0;  // 1: a colour map follows the id
  uint32_t type = 0;      // 1 colour-mapped, 2 true-colour, 3 grey; 8 more when run-length encoded
  uint32_t map_first = 0, map_count = 0, map_bits = 0;
  uint32_t width = 0, height = 0;
  uint32_t bits = 0;        // a pixel's
  uint32_t descriptor = 0;  // alpha bits, origin, interleaving

  uint32_t kind() const { return type & ~8u; }
  bool packed() const { return (type & 8u) != 0; }
  uint32_t pixel_bytes() const { return (bits + 7) / 8; }
  uint32_t map_entry_bytes() const { return (map_bits + 7) / 8; }
  // Where the pixels start: after the header, the id and the colour map.
  uint64_t pixels_at() const {
    return kTgaHeaderBytes + id_bytes +
           (map_type == 1 ? uint64_t{map_count} * map_entry_bytes() : 0);
  }
};

// The header's fields; nothing for fewer than 18 bytes.
std::optional<TgaHeader> ReadTgaHeader(std::string_view bytes);

// Whether the fields are those of a TGA that can be read: a known image
// type with its colour map or none (an absent one all zeros, as writers
// leave it), a pixel depth of its type, no interleaving.
bool HasTgaShape(const TgaHeader& header);

// Whether a file whose first bytes (or all) are `head` is a TGA picture by
// its header: of a TGA's shape, and where the length is known, its pixels
// (run-length packets walked as far as `head` holds them) end where the
// file ends, or where TGA 2.0's footer starts.
bool LooksLikeTga(std::string_view head, std::optional<uint64_t> length);

}  // namespace convert
