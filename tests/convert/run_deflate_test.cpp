#include "run_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "huffman_lengths.h"

namespace convert {
namespace {

std::string Inflated(const std::string& stream, size_t size) {
  std::string out(size + 1, '\0');
  uLongf length = out.size();
  const int status = uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                                reinterpret_cast<const Bytef*>(stream.data()), stream.size());
  if (status != Z_OK) return "zlib: " + std::to_string(status);
  out.resize(length);
  return out;
}

// Counts that grow as the Fibonacci numbers make an unlimited Huffman code
// one bit deeper for each symbol.
std::vector<uint32_t> Fibonacci(size_t symbols) {
  std::vector<uint32_t> counts = {1, 1};
  while (counts.size() < symbols)
    counts.push_back(counts[counts.size() - 1] + counts[counts.size() - 2]);
  return counts;
}

std::string Repeated(size_t n, char c) { return std::string(n, c); }

// zlib, which refuses what RFC 1951 refuses (incomplete codes of code
// lengths among them), inflates each stream back to its bytes.
TEST(RunDeflateTest, ZlibInflatesEveryStreamBackToItsBytes) {
  std::string every_byte, every_run, deep_codes;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  for (int run = 1; run <= 300; ++run)
    every_run += Repeated(static_cast<size_t>(run), "ab"[run % 2]);
  // Literals in Fibonacci counts: a code deeper than 15 bits, limited.
  const std::vector<uint32_t> counts = Fibonacci(24);
  for (size_t s = 0; s < counts.size(); ++s) {
    for (uint32_t k = 0; k < counts[s]; ++k) deep_codes += static_cast<char>(2 * s);
  }
  std::shuffle(deep_codes.begin(), deep_codes.end(), std::mt19937(7));
  struct Case {
    const char* name;
    std::string raw;
  };
  // clang-format off
  const Case cases[] = {
      {"empty",                   ""},
      {"one byte",                "x"},
      {"a run of 1000",           Repeated(1000, 'a')},
      {"every byte value",        every_byte},
      {"runs of 1 to 300",        every_run},
      {"codes deeper than 15",    deep_codes},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Inflated(DeflateRuns(c.raw), c.raw.size()), c.raw);
  }
}

// Each code is complete (its Kraft sum is exactly 1) and within its bits.
TEST(RunDeflateTest, HuffmanLengthsMakeCompleteCodesWithinTheirBits) {
  struct Case {
    const char* name;
    std::vector<uint32_t> counts;
    int max_bits;
  };
  // clang-format off
  const Case cases[] = {
      {"no symbol",                 {0, 0, 0},             15},
      {"one symbol",                {0, 0, 5},             15},
      {"two symbols",               {9, 0, 1},             7},
      {"equal counts",              std::vector<uint32_t>(19, 4), 7},
      {"Fibonacci, 30 in 15 bits",  Fibonacci(30),         15},
      {"Fibonacci, 19 in 7 bits",   Fibonacci(19),         7},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> lengths = HuffmanLengths(c.counts, c.max_bits);
    ASSERT_EQ(lengths.size(), c.counts.size());
    double kraft = 0;
    for (size_t s = 0; s < lengths.size(); ++s) {
      EXPECT_LE(lengths[s], c.max_bits);
      if (c.counts[s] > 0) {
        EXPECT_GT(lengths[s], 0) << "symbol " << s;
      }
      if (lengths[s] > 0) kraft += 1.0 / static_cast<double>(1u << lengths[s]);
    }
    EXPECT_EQ(kraft, 1.0);
  }
}

}  // namespace
}  // namespace convert
