#include "huffman_lengths.h"

#include <algorithm>

namespace convert {
namespace {

// The lengths of an optimal code, unlimited, for the counted symbols.
std::vector<uint8_t> OptimalLengths(const std::vector<uint32_t>& counts,
                                    const std::vector<int>& symbols) {
  // Two queues: the leaves by count, and the joined nodes, which come out in
  // order of their weights.
  const size_t leaves = symbols.size();
  std::vector<uint64_t> weight(2 * leaves);
  std::vector<int> parent(2 * leaves, -1);
  for (size_t i = 0; i < leaves; ++i) weight[i] = counts[symbols[i]];
  size_t next_leaf = 0, next_node = leaves, end_node = leaves;
  const auto take = [&]() {
    if (next_leaf < leaves && (next_node == end_node || weight[next_leaf] <= weight[next_node])) {
      return next_leaf++;
    }
    return next_node++;
  };
  for (size_t joined = 0; joined + 1 < leaves; ++joined) {
    const size_t a = take(), b = take();
    weight[end_node] = weight[a] + weight[b];
    parent[a] = parent[b] = static_cast<int>(end_node);
    ++end_node;
  }
  // Depths from the root, the last node, down.
  std::vector<uint8_t> depth(end_node, 0);
  for (size_t node = end_node - 1; node-- > 0;) {
    depth[node] = static_cast<uint8_t>(std::min(255, depth[parent[node]] + 1));
  }
  std::vector<uint8_t> lengths(counts.size(), 0);
  for (size_t i = 0; i < leaves; ++i) lengths[symbols[i]] = depth[i];
  return lengths;
}

}  // namespace

std::vector<uint8_t> HuffmanLengths(std::vector<uint32_t> counts, int max_bits) {
  std::vector<int> symbols;
  for (size_t s = 0; s < counts.size(); ++s) {
    if (counts[s] > 0) symbols.push_back(static_cast<int>(s));
  }
  if (symbols.size() < 2) {
    // One symbol, or none: two codes of one bit.
    const int first = symbols.empty() ? 0 : symbols[0];
    const int second = first == 0 ? 1 : 0;
    std::vector<uint8_t> lengths(counts.size(), 0);
    lengths[first] = lengths[second] = 1;
    return lengths;
  }
  for (;;) {
    // By count, equal counts in the order of the symbols: an insertion
    // sort, as short as the alphabets (at most 286) are.
    for (size_t i = 1; i < symbols.size(); ++i) {
      const int s = symbols[i];
      size_t j = i;
      for (; j > 0 && (counts[symbols[j - 1]] > counts[s] ||
                       (counts[symbols[j - 1]] == counts[s] && symbols[j - 1] > s));
           --j) {
        symbols[j] = symbols[j - 1];
      }
      symbols[j] = s;
    }
    std::vector<uint8_t> lengths = OptimalLengths(counts, symbols);
    if (*std::max_element(lengths.begin(), lengths.end()) <= max_bits) return lengths;
    // Too deep: flatten the counts, keeping each above zero, and try again.
    for (const int s : symbols) counts[s] = counts[s] / 2 | 1;
  }
}

}  // namespace convert
