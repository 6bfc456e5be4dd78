#pragma once
// The project's PNG writer: palette PNGs of at most 16 colours (every
// screen and SCR picture, at four bits a pixel or fewer), and for resampled
// pictures PNGs of the smallest bit depth where they have at most 256
// colours (greyscale where all are grey, palette otherwise), 8-bit RGB ones
// otherwise; compressed with libdeflate.
#include <filesystem>
#include <string>

#include "convert/images.h"

namespace convert {

// The PNG row filters by their type bytes, and the choice per row of the one
// whose bytes sum smallest as signed values.
enum class RowFilter { kNone, kSub, kUp, kAverage, kPaeth, kSmallestSum };

// The bits a pixel of an indexed picture. kFewest writes a picture of at
// most four attributes at one or two bits, its PLTE the colours used, and
// keeps the 16 attributes in a chunk of its own, egAT (ancillary, private,
// unsafe to copy): their 16 colours in RGB, then the attribute of each PLTE
// entry. The decoder reads it back, so that such a PNG converts to the same
// SCR bytes. Other pictures, and every one with kFour, at four bits.
enum class PaletteBits { kFewest, kFour };

// How the rows are filtered and deflated. The automatic choice deflates a
// palette picture once, with a filter and at a level that a count of its
// bytes and a sample choose, chosen by measurement (bench/convert_bench.cpp,
// bench/scr_to_png.sh) over the sample pictures, photographs made into SCR
// pictures and drawings, also scaled up; on the samples and photographs the
// files are those that trying each filter and level gave.
// - The bytes that differ from both their left and upper neighbours tell a
//   busy picture (dithered: more than an eighth of them) from a flat one.
//   A busy one is deflated without filter at level 7: a filter never made
//   one smaller. That is no larger than optipng -o2 on photographs of many
//   colours; a pale photograph of wood in 11 colours stays 0.2 % above it,
//   which zlib cuts into blocks of 16384 symbols that follow the picture,
//   where libdeflate writes one and its interface sets no block length
//   (bands deflated as streams of their own lose more at their seams, 418
//   bytes in two, than the blocks win); level 8 would bring it under
//   optipng's at 1.7 times level 7's time.
//   A picture of at most four attributes (a grey photograph in the four
//   greys) is written at two bits a pixel (PaletteBits), up to an eighth
//   smaller than at four and in half the time. Of dithered grass, gravel
//   and brick, level 7 stays 2-5 % above optipng's (which takes Z_RLE or
//   Z_FILTERED there): every position meets long hash chains of short
//   matches, which cost more than the literals they replace. Runs alone
//   (run_deflate.h) win there in 0.2 ms, and the smaller of the two is
//   kept: no larger than optipng -o2 on five of six grey photographs, and
//   Plasma's Grey 144 bytes (0.6 %) above, which libdeflate closes only at
//   level 10, 3.5 ms more. A parse of our own that weighed each match
//   against its literals (matches at distance 1, one and two rows up, and
//   a 6-byte hash's) beat optipng on all, but took 4.4-5.9 ms at 4 bits.
//   A busy one of a byte a pixel (the 4:3 view of a grey photograph, in
//   greyscale) is deflated at level 8: level 7 left it up to 0.2 % above
//   optipng's; such a view still takes half the time it took in RGB.
// - A flat one is sampled: four bands of a 16th of its rows, deflated at
//   level 7 with each filter. Where the picture would deflate to a 24th of
//   its bytes, it is deflated at level 9, which costs a millisecond there,
//   otherwise at level 7; with Sub or Up where that makes the sample a 32nd
//   smaller (rings whose indices step from ring to ring, bands of shades:
//   5 % and a third fewer bytes), without filter otherwise, as most
//   drawings. Rows that repeat the row above cost Up less at level 7 but no
//   filter more at level 9, so there a filter must win without them too.
// - An RGB picture is tried without filter (a 4:3 view, whose rows blend
//   whole rows of few colours) and with Paeth (a thumbnail of a photograph)
//   at level 6: higher levels took a third more time for 0.3 % fewer bytes.
//   The 4:3 views of drawings stay up to 7 % above optipng -o2's, whose
//   zlib level 9 follows hash chains of 4096 places where libdeflate's
//   level 9 follows 600 (zlib so limited gives what libdeflate gives); no
//   filter rule closes that, and libdeflate's levels 10-12, which do, take
//   two to six times a whole run.
struct PngSettings {
  static constexpr int kAutomatic = 0;
  int level = kAutomatic;               // libdeflate's, 1-12
  RowFilter filter = RowFilter::kNone;  // with a level of its own
  PaletteBits palette_bits = PaletteBits::kFewest;
};

// The PNG file of `image`. Indices above 15 are taken modulo 16.
std::string EncodePng(const IndexedImage& image, const PngSettings& settings = {});
std::string EncodePng(const RgbImage& image, const PngSettings& settings = {});

// EncodePng written through ReplaceFile; throws WriteError.
void WritePng(const IndexedImage& image, const std::filesystem::path& file,
              const PngSettings& settings = {});
void WritePng(const RgbImage& image, const std::filesystem::path& file);

}  // namespace convert
