#pragma once
// The project's PNG writer: 4-bit palette PNGs of at most 16 colours (every
// screen and SCR picture), and for resampled pictures palette PNGs of the
// smallest bit depth where they have at most 256 colours, 8-bit RGB ones
// otherwise; compressed with libdeflate.
#include <filesystem>
#include <string>

#include "convert/images.h"

namespace convert {

// The PNG row filters by their type bytes, and the choice per row of the one
// whose bytes sum smallest as signed values.
enum class RowFilter { kNone, kSub, kUp, kAverage, kPaeth, kSmallestSum };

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
//   colours, but most of few byte values (under 80: a pale photograph of
//   wood in 11 colours, a grey one in 4) stay up to 8 % above it (12 % on
//   a drawing), and take level 7 up to two and a half times as long
//   (4.4 ms against 1.5-1.9): every position meets long hash chains of
//   short matches, which cost more than the literals they replace. zlib
//   wins there by taking few short matches (Z_FILTERED, Z_RLE) and, on the
//   wood, by blocks of 16384 symbols that follow the picture, where
//   libdeflate keeps it in one block: blocks of 30000 bytes would put it
//   139 bytes under optipng's, but libdeflate's interface sets neither,
//   and bands deflated as streams of their own lose more at their seams
//   (418 bytes in two) than the blocks win. Level 8 brings the wood under
//   optipng's at 1.7 times level 7's time, grey photographs nearer at two
//   to three times; zlib's own level 9 takes 15 times.
//   Of a whole run (5.6 ms for a grey photograph, 3.3 for the build before
//   libdeflate), deflate is 70 % of the instructions; the rest, 2.2-2.4 ms,
//   leaves it 1.7 ms at a quarter more than that build's time, where level 7
//   takes 2.2-4.3.
//   Such a picture stays at 4 bits a pixel: its palette is the 16
//   attributes in order, which converts back to the same SCR bytes, and a
//   grey one uses attributes 0, 13, 14 and 15, which 2-bit indices cannot
//   hold (optipng -o2 keeps them at 4 bits too). Its 4 colours at 2 bits
//   deflate at level 7 in 0.5-1.2 ms to fewer bytes than optipng's 4 bits
//   (9 of 10 grey photographs, the tenth 10 bytes over; level 8 all), but
//   would need a chunk of their own to convert back. A parse of our own
//   that weighs each match against its literals in the bits of the codes
//   (matches at distance 1, one and two rows up, and a 6-byte hash's)
//   beats optipng on the ten by 0.6-6 %, but takes 4.4-5.9 ms.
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
};

// The PNG file of `image`. Indices above 15 are taken modulo 16.
std::string EncodePng(const IndexedImage& image, const PngSettings& settings = {});
std::string EncodePng(const RgbImage& image, const PngSettings& settings = {});

// EncodePng written through ReplaceFile; throws WriteError.
void WritePng(const IndexedImage& image, const std::filesystem::path& file);
void WritePng(const RgbImage& image, const std::filesystem::path& file);

}  // namespace convert
