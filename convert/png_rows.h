#pragma once
// A picture's rows as a PNG stores them: indices packed into bytes, and the
// row filters.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/png_encoder.h"

namespace convert {

// A picture's rows as the PNG stores them with filter none: each row a type
// byte 0 and `row_bytes` bytes, pixels of `bpp` bytes as the filters see
// them (1 for packed indices).
struct PackedRows {
  std::string bytes;
  size_t row_bytes = 0;
  size_t bpp = 1;
  int height = 0;
  int bits = 8;  // a pixel's bits in a row of packed indices

  size_t Stride() const { return row_bytes + 1; }
  const uint8_t* Row(int y) const {
    return reinterpret_cast<const uint8_t*>(bytes.data()) + static_cast<size_t>(y) * Stride() + 1;
  }
  // Rows [first_row, end_row) with filter none, ready to deflate.
  std::string_view Unfiltered(int first_row, int end_row) const {
    return std::string_view(bytes).substr(static_cast<size_t>(first_row) * Stride(),
                                          static_cast<size_t>(end_row - first_row) * Stride());
  }
};

// Appends `row` filtered with the filter whose bytes sum smallest as signed
// values, the usual heuristic for photographic rows, or with `filter` when
// it is one. `filtered` is scratch space, kept between rows.
void AppendFilteredRow(std::string& raw, const uint8_t* row, const uint8_t* above, size_t bytes,
                       size_t bpp, RowFilter filter, std::array<std::string, 5>& filtered);

// Rows [first_row, end_row) filtered with `filter`, each after its type
// byte, as a picture of their own: the first is predicted from no row above.
std::string Filtered(const PackedRows& rows, RowFilter filter, int first_row, int end_row);

// Indices of `bits` bits (1, 2, 4 or 8), packed into bytes from the high
// bits, mapped by `index_of` where it is given.
PackedRows PackIndices(const uint8_t* indices, int width, int height, int bits,
                       const std::array<uint8_t, 256>* index_of = nullptr);

}  // namespace convert
