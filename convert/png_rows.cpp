/*
 * Brings pixels into the layout in which a PNG stores its rows. PackIndices packs indices into
 * bytes behind a zero type byte, and Filtered writes such rows anew under a row filter. Prediction
 * needs the unfiltered bytes of a row and of the one above, so filtered rows go to a string of
 * their own and the PackedRows stay as they are. Filter and bit width are chosen by a switch
 * outside the pixel loops and passed on as template arguments, constants to the loops.
 */
#include "png_rows.h"

#include <cstdlib>
#include <cstring>

namespace convert {
namespace {

// Picks the neighbour nearest to a + b - c; ties go to a, then b, an order that a PNG decoder
// repeats and that must not change. For a = 10, b = 20, c = 12 the estimate is 18, the distances
// are 8, 2 and 6, and b is taken.
inline int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// The filter's prediction of a byte from the one to its left (a), above (b)
// and above left (c).
inline int Predict(RowFilter filter, int a, int b, int c) {
  switch (filter) {
    case RowFilter::kSub:
      return a;
    case RowFilter::kUp:
      return b;
    case RowFilter::kAverage:
      // The sum is an int and does not wrap at 255: 255 and 254 give 254.
      return (a + b) / 2;
    case RowFilter::kPaeth:
      return Paeth(a, b, c);
    default:
      return 0;
  }
}

// `row` filtered with `filter` into `to`, after the filter's type byte.
template <RowFilter kFilter>
void FilterRowWith(const uint8_t* row, const uint8_t* above, size_t bytes, size_t bpp,
                   uint8_t* to) {
  // The enumerators' values, 0 for kNone to 4 for kPaeth, are written to the file, so their order
  // is fixed by PNG.
  to[0] = static_cast<uint8_t>(kFilter);
  for (size_t i = 0; i < bytes; ++i) {
    // Neighbours outside the picture count as 0. The test also keeps i - bpp, which is unsigned,
    // from wrapping at the row's start.
    const int a = i >= bpp ? row[i - bpp] : 0;
    const int b = above != nullptr ? above[i] : 0;
    const int c = above != nullptr && i >= bpp ? above[i - bpp] : 0;
    // The difference is kept modulo 256: byte 5 predicted as 250 is stored as 11, and a decoder
    // gets 250 + 11 = 261, which is 5 again.
    to[i + 1] = static_cast<uint8_t>(row[i] - Predict(kFilter, a, b, c));
  }
}

// Writes bytes + 1 bytes to `to`, which must have that room. `above` is null for a row that has
// none.
void FilterRow(RowFilter filter, const uint8_t* row, const uint8_t* above, size_t bytes, size_t bpp,
               uint8_t* to) {
  switch (filter) {
    case RowFilter::kSub:
      return FilterRowWith<RowFilter::kSub>(row, above, bytes, bpp, to);
    case RowFilter::kUp:
      return FilterRowWith<RowFilter::kUp>(row, above, bytes, bpp, to);
    case RowFilter::kAverage:
      return FilterRowWith<RowFilter::kAverage>(row, above, bytes, bpp, to);
    case RowFilter::kPaeth:
      return FilterRowWith<RowFilter::kPaeth>(row, above, bytes, bpp, to);
    default:
      return FilterRowWith<RowFilter::kNone>(row, above, bytes, bpp, to);
  }
}

}  // namespace

void AppendFilteredRow(std::string& raw, const uint8_t* row, const uint8_t* above, size_t bytes,
                       size_t bpp, RowFilter filter, std::array<std::string, 5>& filtered) {
  if (filter != RowFilter::kSmallestSum) {
    // An offset, as resize may move the string; the pointer is taken only afterwards.
    const size_t at = raw.size();
    raw.resize(at + bytes + 1);
    FilterRow(filter, row, above, bytes, bpp, reinterpret_cast<uint8_t*>(raw.data() + at));
    return;
  }
  std::array<long, 5> cost{};
  for (int f = 0; f < 5; ++f) {
    filtered[f].resize(bytes + 1);
    auto* to = reinterpret_cast<uint8_t*>(filtered[f].data());
    FilterRow(static_cast<RowFilter>(f), row, above, bytes, bpp, to);
    // Starts at 1 to pass over the type byte. A byte counts by its distance from 0 as a signed
    // value, so 250 costs 6 and 128, the most, costs 128.
    for (size_t i = 1; i <= bytes; ++i) cost[f] += to[i] < 128 ? to[i] : 256 - to[i];
  }
  int best = 0;
  for (int f = 1; f < 5; ++f) {
    // Strictly less, so on a tie the filter with the lower type byte stays.
    if (cost[f] < cost[best]) best = f;
  }
  raw += filtered[best];
}

std::string Filtered(const PackedRows& rows, RowFilter filter, int first_row, int end_row) {
  std::string raw;
  raw.reserve(rows.Stride() * static_cast<size_t>(end_row - first_row));
  std::array<std::string, 5> scratch;
  for (int y = first_row; y < end_row; ++y) {
    // The first row gets no row above even when the picture has one, so the range can be deflated
    // alone.
    AppendFilteredRow(raw, rows.Row(y), y > first_row ? rows.Row(y - 1) : nullptr, rows.row_bytes,
                      rows.bpp, filter, scratch);
  }
  return raw;
}

namespace {

// Indices of kBits bits, packed into bytes from the high bits; in blocks of
// a known length, through a block of its own, which the compiler
// vectorises.
template <int kBits>
void PackRow(const uint8_t* in, size_t width, size_t row_bytes, char* to) {
  constexpr size_t kPerByte = 8 / kBits;
  // Cuts an index down to its low bits, so that too large a one cannot spill into the pixels
  // beside it.
  constexpr unsigned kMask = (1u << kBits) - 1;
  constexpr size_t kBlock = 16;
  const auto pack = [](const uint8_t* from) {
    // The first pixel ends up in the highest bits: at 2 bits, indices 1, 2, 3, 0 give 01101100, or
    // 0x6C.
    unsigned byte = 0;
    for (size_t k = 0; k < kPerByte; ++k) byte = byte << kBits | (from[k] & kMask);
    return static_cast<char>(byte);
  };
  const size_t whole = width / kPerByte;
  size_t i = 0;
  for (; i + kBlock <= whole; i += kBlock) {
    std::array<char, kBlock> block;
    for (size_t j = 0; j < kBlock; ++j) block[j] = pack(in + (i + j) * kPerByte);
    std::memcpy(to + i, block.data(), kBlock);
  }
  for (; i < whole; ++i) to[i] = pack(in + i * kPerByte);
  // Five pixels at 2 bits fill one whole byte and leave one pixel over: an index of 3 there gives
  // 0xC0. Positions from `width` on are not read, as they belong to the next row or lie past the
  // buffer.
  if (whole < row_bytes) {  // the last pixels, padded with zero bits
    unsigned byte = 0;
    for (size_t k = 0; k < kPerByte; ++k) {
      const size_t x = whole * kPerByte + k;
      byte = byte << kBits | (x < width ? in[x] & kMask : 0u);
    }
    to[whole] = static_cast<char>(byte);
  }
}

// Bytes given their indices by `index_of`, of kBits bits, packed into
// bytes from the high bits.
template <int kBits>
void PackRowMapped(const uint8_t* in, size_t width, size_t row_bytes, char* to,
                   const std::array<uint8_t, 256>& index_of) {
  constexpr size_t kPerByte = 8 / kBits;
  for (size_t i = 0; i < row_bytes; ++i) {
    unsigned byte = 0;
    for (size_t k = 0; k < kPerByte; ++k) {
      const size_t x = i * kPerByte + k;
      // The mapped value is not masked, so index_of must hold only values that fit kBits; a larger
      // one would change the pixel to its left.
      byte = byte << kBits | (x < width ? index_of[in[x]] : 0u);
    }
    to[i] = static_cast<char>(byte);
  }
}

void PackMappedRow(int bits, const uint8_t* in, size_t width, size_t row_bytes, char* to,
                   const std::array<uint8_t, 256>& index_of) {
  switch (bits) {
    case 1:
      PackRowMapped<1>(in, width, row_bytes, to, index_of);
      break;
    case 2:
      PackRowMapped<2>(in, width, row_bytes, to, index_of);
      break;
    case 4:
      PackRowMapped<4>(in, width, row_bytes, to, index_of);
      break;
    default:
      PackRowMapped<8>(in, width, row_bytes, to, index_of);
  }
}

}  // namespace

PackedRows PackIndices(const uint8_t* indices, int width, int height, int bits,
                       const std::array<uint8_t, 256>* index_of) {
  const auto per_byte = static_cast<size_t>(8 / bits);
  PackedRows rows;
  // Rounded up to whole bytes: 9 pixels at 1 bit take (9 + 7) / 8 = 2 bytes. bpp keeps its default
  // of 1, the distance PNG filters use for pixels smaller than a byte.
  rows.row_bytes = (static_cast<size_t>(width) + per_byte - 1) / per_byte;
  rows.bits = bits;
  rows.height = height;
  // New characters are zero, which already sets each row's type byte to filter none; the packing
  // below writes only behind it.
  rows.bytes.resize(rows.Stride() * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = indices + static_cast<size_t>(y) * width;
    char* to = rows.bytes.data() + static_cast<size_t>(y) * rows.Stride() + 1;
    const auto w = static_cast<size_t>(width);
    if (index_of != nullptr) {
      PackMappedRow(bits, in, w, rows.row_bytes, to, *index_of);
      continue;
    }
    switch (bits) {
      case 1:
        PackRow<1>(in, w, rows.row_bytes, to);
        break;
      case 2:
        PackRow<2>(in, w, rows.row_bytes, to);
        break;
      case 4:
        PackRow<4>(in, w, rows.row_bytes, to);
        break;
      default:
        PackRow<8>(in, w, rows.row_bytes, to);
    }
  }
  return rows;
}

}  // namespace convert
