#include "ega/planes.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define SCRVIEW_HAVE_SSSE3_PATH 1
#endif

namespace ega {
namespace {

// spread[b] has bit 7 - k of b as the lowest bit of byte k: byte k is pixel k.
constexpr std::array<uint64_t, 256> MakeSpread() {
  std::array<uint64_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    for (int k = 0; k < 8; ++k) {
      if (b & (0x80 >> k)) table[b] |= uint64_t{1} << (8 * k);
    }
  }
  return table;
}
constexpr std::array<uint64_t, 256> kSpread = MakeSpread();

// The attributes of the eight pixels of byte column i, one a byte, leftmost first.
inline uint64_t EightAttributes(const Planes& planes, size_t i) {
  const uint8_t* column = planes.first + i;
  const size_t stride = planes.stride;
  return kSpread[column[0]] | kSpread[column[stride]] << 1 | kSpread[column[2 * stride]] << 2 |
         kSpread[column[3 * stride]] << 3;
}

void PlanesToRgbPlain(const Planes& planes, const std::array<uint32_t, 16>& rgb, size_t first_byte,
                      size_t end_byte, uint32_t* pixels) {
  for (size_t i = first_byte; i < end_byte; ++i) {
    const uint64_t attributes = EightAttributes(planes, i);
    for (int k = 0; k < 8; ++k) pixels[8 * i + k] = rgb[(attributes >> (8 * k)) & 15];
  }
}

#ifdef SCRVIEW_HAVE_SSSE3_PATH
// Sixteen pixels at a time: the palette's red, green and blue bytes are
// 16-entry tables, looked up with one byte shuffle each. Returns the bytes done.
__attribute__((target("ssse3"))) size_t PlanesToRgbSsse3(const Planes& planes,
                                                         const std::array<uint32_t, 16>& rgb,
                                                         size_t byte_count, uint32_t* out) {
  alignas(16) uint8_t red[16], green[16], blue[16];
  for (int a = 0; a < 16; ++a) {
    red[a] = static_cast<uint8_t>(rgb[a] >> 16);
    green[a] = static_cast<uint8_t>(rgb[a] >> 8);
    blue[a] = static_cast<uint8_t>(rgb[a]);
  }
  const __m128i r_table = _mm_load_si128(reinterpret_cast<const __m128i*>(red));
  const __m128i g_table = _mm_load_si128(reinterpret_cast<const __m128i*>(green));
  const __m128i b_table = _mm_load_si128(reinterpret_cast<const __m128i*>(blue));
  const __m128i zero = _mm_setzero_si128();
  // A copy of its own, which the stores through `out` cannot change.
  const Planes local = planes;
  const size_t pairs_end = byte_count & ~size_t{1};
  for (size_t i = 0; i < pairs_end; i += 2) {
    const __m128i attrs = _mm_set_epi64x(static_cast<long long>(EightAttributes(local, i + 1)),
                                         static_cast<long long>(EightAttributes(local, i)));
    const __m128i r = _mm_shuffle_epi8(r_table, attrs);
    const __m128i g = _mm_shuffle_epi8(g_table, attrs);
    const __m128i b = _mm_shuffle_epi8(b_table, attrs);
    const __m128i bg_lo = _mm_unpacklo_epi8(b, g), bg_hi = _mm_unpackhi_epi8(b, g);
    const __m128i r0_lo = _mm_unpacklo_epi8(r, zero), r0_hi = _mm_unpackhi_epi8(r, zero);
    auto* dst = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(dst + 0, _mm_unpacklo_epi16(bg_lo, r0_lo));
    _mm_storeu_si128(dst + 1, _mm_unpackhi_epi16(bg_lo, r0_lo));
    _mm_storeu_si128(dst + 2, _mm_unpacklo_epi16(bg_hi, r0_hi));
    _mm_storeu_si128(dst + 3, _mm_unpackhi_epi16(bg_hi, r0_hi));
    out += 16;
  }
  return pairs_end;
}
#endif

}  // namespace

void PlanesToIndices(const Planes& planes, size_t pixel_count, uint8_t* indices) {
  for (size_t i = 0; i < pixel_count / 8; ++i) {
    const uint64_t attributes = EightAttributes(planes, i);
    for (int k = 0; k < 8; ++k) indices[8 * i + k] = static_cast<uint8_t>(attributes >> (8 * k));
  }
}

void PlanesToRgb(const Planes& planes, const std::array<uint32_t, 16>& rgb, size_t pixel_count,
                 uint32_t* pixels) {
  const size_t byte_count = pixel_count / 8;
  size_t done = 0;
#ifdef SCRVIEW_HAVE_SSSE3_PATH
  // One question to the processor, when a screen is first turned into
  // pixels: the compiler's own check would link a start-up routine that asks
  // it a dozen in every program, which costs tens of microseconds under a
  // hypervisor.
  static const bool has_ssse3 = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_SSSE3) != 0;
  }();
  if (has_ssse3) done = PlanesToRgbSsse3(planes, rgb, byte_count, pixels);
#endif
  PlanesToRgbPlain(planes, rgb, done, byte_count, pixels);
}

}  // namespace ega
