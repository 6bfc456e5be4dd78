#pragma once
// The code lengths of a Huffman code for symbol counts, at most so many bits.
#include <cstdint>
#include <vector>

namespace convert {

inline constexpr int kMaxCodeBits = 15;       // deflate's literals, lengths and distances
inline constexpr int kMaxCodeLengthBits = 7;  // deflate's code of code lengths

// A length for each symbol counted, 0 for the others. The code is complete:
// of a single symbol counted, a second is given the other one-bit code,
// since inflaters refuse incomplete codes of code lengths.
std::vector<uint8_t> HuffmanLengths(std::vector<uint32_t> counts, int max_bits);

}  // namespace convert
