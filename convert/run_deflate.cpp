#include "run_deflate.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "huffman_lengths.h"

namespace convert {
namespace {

constexpr int kMinRun = 3;
constexpr int kMaxRun = 258;
constexpr int kEndOfBlock = 256;
constexpr int kFirstLengthSymbol = 257;
constexpr int kLiteralSymbols = 286;
constexpr int kDistanceSymbols = 2;
constexpr int kCodeLengthSymbols = 19;

constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The order in which a block's header gives the code lengths' code lengths.
constexpr std::array<int, kCodeLengthSymbols> kCodeLengthOrder = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// A literal byte, a run's length code with its extra bits, or a code length.
struct Symbol {
  uint16_t code = 0;
  uint8_t extra_bits = 0;
  uint8_t extra = 0;
};

// The length code of each run length.
constexpr std::array<uint8_t, kMaxRun + 1> kLengthCodeOf = [] {
  std::array<uint8_t, kMaxRun + 1> code_of{};
  for (int code = 0; code < 29; ++code) {
    const int end = code == 28 ? kMaxRun + 1 : kLengthBase[code + 1];
    for (int length = kLengthBase[code]; length < end; ++length) {
      code_of[length] = static_cast<uint8_t>(code);
    }
  }
  return code_of;
}();

// Bits from the lowest, into room made beforehand: at most `most_bytes`.
class BitWriter {
 public:
  BitWriter(std::string& out, size_t most_bytes) : out_(out), at_(out.size()) {
    out_.resize(at_ + most_bytes + 4);
  }
  void Put(uint32_t value, int bits) {
    pending_ |= uint64_t{value} << count_;
    count_ += bits;
    if (count_ >= 32) {
      for (int k = 0; k < 4; ++k) out_[at_ + k] = static_cast<char>(pending_ >> (8 * k));
      at_ += 4;
      pending_ >>= 32;
      count_ -= 32;
    }
  }
  // The last bits, the last byte filled with zeros; the output cut to them.
  void Flush() {
    for (; count_ > 0; count_ -= 8, pending_ >>= 8) out_[at_++] = static_cast<char>(pending_);
    count_ = 0;
    out_.resize(at_);
  }

 private:
  std::string& out_;
  size_t at_;
  uint64_t pending_ = 0;
  int count_ = 0;
};

// Canonical codes for these lengths, their bits reversed: deflate writes
// a code from its first bit, the writer from the lowest.
std::vector<uint16_t> Codes(const std::vector<uint8_t>& lengths) {
  std::array<uint16_t, kMaxCodeBits + 2> count{}, next{};
  for (const uint8_t length : lengths) ++count[length];
  count[0] = 0;
  for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
    next[bits] = static_cast<uint16_t>((next[bits - 1] + count[bits - 1]) << 1);
  }
  std::vector<uint16_t> codes(lengths.size());
  for (size_t s = 0; s < lengths.size(); ++s) {
    const int length = lengths[s];
    if (length == 0) continue;
    unsigned code = next[length]++, reversed = 0;
    for (int b = 0; b < length; ++b) reversed = reversed << 1 | ((code >> b) & 1u);
    codes[s] = static_cast<uint16_t>(reversed);
  }
  return codes;
}

// The code lengths of both alphabets, one sequence with the runs of equal
// lengths written as repeats (16), short runs of zeros (17) and long (18).
std::vector<Symbol> CodeLengthSymbols(const std::vector<uint8_t>& lengths) {
  std::vector<Symbol> out;
  for (size_t i = 0; i < lengths.size();) {
    const uint8_t length = lengths[i];
    size_t run = 1;
    while (i + run < lengths.size() && lengths[i + run] == length) ++run;
    size_t left = run;
    if (length == 0) {
      while (left >= 11) {
        const size_t n = std::min<size_t>(left, 138);
        out.push_back({18, 7, static_cast<uint8_t>(n - 11)});
        left -= n;
      }
      if (left >= 3) {
        out.push_back({17, 3, static_cast<uint8_t>(left - 3)});
        left = 0;
      }
    } else if (left >= 4) {
      out.push_back({length, 0, 0});
      --left;
      while (left >= 3) {
        const size_t n = std::min<size_t>(left, 6);
        out.push_back({16, 2, static_cast<uint8_t>(n - 3)});
        left -= n;
      }
    }
    for (; left > 0; --left) out.push_back({length, 0, 0});
    i += run;
  }
  return out;
}

// A block of dynamic Huffman codes for these symbols.
void WriteBlock(BitWriter& bits, const Symbol* symbols, size_t count, bool last) {
  std::vector<uint32_t> literal_counts(kLiteralSymbols);
  for (size_t i = 0; i < count; ++i) ++literal_counts[symbols[i].code];
  literal_counts[kEndOfBlock] = 1;
  const std::vector<uint8_t> literal_lengths = HuffmanLengths(literal_counts, kMaxCodeBits);
  // Distance 1, and one code unused: a complete code, as inflaters want.
  const std::vector<uint8_t> distance_lengths(kDistanceSymbols, 1);

  int literals = kLiteralSymbols;
  while (literals > kFirstLengthSymbol && literal_lengths[literals - 1] == 0) --literals;
  std::vector<uint8_t> all(literal_lengths.begin(), literal_lengths.begin() + literals);
  all.insert(all.end(), distance_lengths.begin(), distance_lengths.end());
  const std::vector<Symbol> length_symbols = CodeLengthSymbols(all);
  std::vector<uint32_t> length_counts(kCodeLengthSymbols);
  for (const Symbol& s : length_symbols) ++length_counts[s.code];
  const std::vector<uint8_t> length_lengths = HuffmanLengths(length_counts, kMaxCodeLengthBits);
  int given = kCodeLengthSymbols;
  while (given > 4 && length_lengths[kCodeLengthOrder[given - 1]] == 0) --given;

  bits.Put(last ? 1 : 0, 1);
  bits.Put(2, 2);  // dynamic Huffman codes
  bits.Put(static_cast<uint32_t>(literals - kFirstLengthSymbol), 5);
  bits.Put(kDistanceSymbols - 1, 5);
  bits.Put(static_cast<uint32_t>(given - 4), 4);
  for (int i = 0; i < given; ++i) bits.Put(length_lengths[kCodeLengthOrder[i]], 3);
  const std::vector<uint16_t> length_codes = Codes(length_lengths);
  for (const Symbol& s : length_symbols) {
    bits.Put(length_codes[s.code], length_lengths[s.code]);
    if (s.extra_bits > 0) bits.Put(s.extra, s.extra_bits);
  }

  // Each symbol in one write, without a branch on its kind: a run's code
  // with its extra bits above it, and the one bit 0 of distance 1 above
  // those (a literal has neither).
  const std::vector<uint16_t> literal_codes = Codes(literal_lengths);
  std::array<uint8_t, kLiteralSymbols> bits_after{};
  for (int code = kFirstLengthSymbol; code < kLiteralSymbols; ++code) {
    bits_after[code] = static_cast<uint8_t>(kLengthExtraBits[code - kFirstLengthSymbol] + 1);
  }
  for (size_t i = 0; i < count; ++i) {
    const Symbol& s = symbols[i];
    const int length = literal_lengths[s.code];
    bits.Put(literal_codes[s.code] | uint32_t{s.extra} << length, length + bits_after[s.code]);
  }
  bits.Put(literal_codes[kEndOfBlock], literal_lengths[kEndOfBlock]);
}

// Each byte a literal, unless it starts a run of at least three repeats of
// the byte before it.
std::vector<Symbol> Runs(std::string_view raw) {
  const auto* p = reinterpret_cast<const uint8_t*>(raw.data());
  const size_t n = raw.size();
  std::vector<Symbol> symbols(n);
  size_t count = 0;
  for (size_t i = 0; i < n;) {
    // One test of the three bytes ahead, which is seldom true where the
    // bytes are dithered, before the run is measured.
    size_t run = 0;
    if (i > 0 && i + kMinRun <= n &&
        ((p[i] == p[i - 1]) & (p[i + 1] == p[i - 1]) & (p[i + 2] == p[i - 1]))) {
      const size_t most = std::min<size_t>(kMaxRun, n - i);
      run = kMinRun;
      while (run < most && p[i + run] == p[i - 1]) ++run;
    }
    if (run >= kMinRun) {
      const int code = kLengthCodeOf[run];
      symbols[count++] = {static_cast<uint16_t>(kFirstLengthSymbol + code),
                          static_cast<uint8_t>(kLengthExtraBits[code]),
                          static_cast<uint8_t>(run - static_cast<size_t>(kLengthBase[code]))};
      i += run;
    } else {
      symbols[count++] = {p[i], 0, 0};
      ++i;
    }
  }
  symbols.resize(count);
  return symbols;
}

}  // namespace

std::string DeflateRuns(std::string_view raw) {
  std::string out = "\x78\xDA";  // deflate, a 32 KiB window, compressed hard
  // One block: a picture's runs and literals are alike over its height,
  // and blocks of 16384 to 32768 symbols, as zlib's, cost 0.3-1 % more.
  const std::vector<Symbol> symbols = Runs(raw);
  // A literal costs at most 15 bits, a run of three or more 21; the
  // block's header, its code lengths, under 512 bytes.
  BitWriter bits(out, raw.size() * 2 + 512);
  WriteBlock(bits, symbols.data(), symbols.size(), true);
  bits.Flush();
  const uint32_t adler = libdeflate_adler32(1, raw.data(), raw.size());
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(adler >> shift));
  return out;
}

}  // namespace convert
