#include "decoders/tga_header.h"

#include "decoders/header_fields.h"

namespace convert {
namespace {

// The end of TGA 2.0's footer, which follows the pixels, the extension area
// and the developer's.
constexpr std::string_view kFooterEnd("TRUEVISION-XFILE.\0", 18);
constexpr uint64_t kFooterBytes = 26;

// Where the run-length packets of `pixels` pixels starting at `at` end
// (past any file for a run past the picture's end); nothing when `head`
// ends first.
std::optional<uint64_t> PacketsEnd(std::string_view head, uint64_t at, uint64_t pixels,
                                   uint32_t step) {
  const auto* p = reinterpret_cast<const uint8_t*>(head.data());
  uint64_t done = 0;
  while (done < pixels) {
    if (at >= head.size()) return std::nullopt;
    const uint32_t packet = p[at++];
    const uint64_t run = (packet & 0x7F) + 1u;
    if (done + run > pixels) return UINT64_MAX;
    at += packet & 0x80 ? step : run * step;
    done += run;
  }
  return at;
}

}  // namespace

std::optional<TgaHeader> ReadTgaHeader(std::string_view bytes) {
  if (bytes.size() < kTgaHeaderBytes) return std::nullopt;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  TgaHeader h;
  h.id_bytes = p[0], h.map_type = p[1], h.type = p[2];
  h.map_first = Little16(p + 3), h.map_count = Little16(p + 5), h.map_bits = p[7];
  h.width = Little16(p + 12), h.height = Little16(p + 14);
  h.bits = p[16], h.descriptor = p[17];
  return h;
}

bool HasTgaShape(const TgaHeader& h) {
  const uint32_t kind = h.kind();
  if (h.type > 11 || kind < 1 || kind > 3 || h.map_type > 1) return false;
  const bool mapped = kind == 1;
  if (mapped != (h.map_type == 1)) return false;
  if (mapped) {
    if (h.map_bits != 15 && h.map_bits != 16 && h.map_bits != 24 && h.map_bits != 32) return false;
  } else if (h.map_first != 0 || h.map_count != 0 || h.map_bits != 0) {
    return false;
  }
  const bool bits_ok = kind == 2 ? h.bits == 15 || h.bits == 16 || h.bits == 24 || h.bits == 32
                                 : h.bits == 8 || h.bits == 16;
  return bits_ok && (h.descriptor & 0xC0) == 0;
}

bool LooksLikeTga(std::string_view head, std::optional<uint64_t> length) {
  const std::optional<TgaHeader> header = ReadTgaHeader(head);
  if (!header || !HasTgaShape(*header)) return false;
  if (!length) return true;  // a stream: the shape is all there is to go by
  const TgaHeader& h = *header;
  const uint64_t pixels = uint64_t{h.width} * h.height;
  std::optional<uint64_t> end = h.pixels_at() + pixels * h.pixel_bytes();
  if (h.packed()) end = PacketsEnd(head, h.pixels_at(), pixels, h.pixel_bytes());
  const bool whole = head.size() >= *length;
  if (!end) return !whole;  // the packets go on past what was read
  if (*end > *length) return false;
  if (*end == *length) return true;
  if (!whole) return true;  // the footer, if any, lies beyond what was read
  // Whole, the file is no longer than what was read.
  const auto file_end = static_cast<size_t>(*length);
  return *length - *end >= kFooterBytes &&
         head.substr(file_end - kFooterEnd.size(), kFooterEnd.size()) == kFooterEnd;
}

}  // namespace convert
