#pragma once
// Deflate that matches only runs: each match repeats the byte before it, as
// zlib's Z_RLE strategy parses, in one block of Huffman codes. On a dithered
// picture of few byte values (a grey photograph at two bits a pixel) that
// beats a search of hash chains, whose short matches far back cost more than
// the literals they replace, in a fraction of its time.
#include <string>
#include <string_view>

namespace convert {

// `raw` as a zlib stream.
std::string DeflateRuns(std::string_view raw);

}  // namespace convert
