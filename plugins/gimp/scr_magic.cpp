#include "scr_magic.h"

#include <string>

namespace scr_gimp {
namespace {

constexpr int kPaletteBytes = 16;
constexpr int kFileBytes = 112016;

}  // namespace

// GIMP's magic is a list of tests "offset,type,value"; an offset with '&'
// joins its test to the next one, and a file matches when all tests of one
// such chain hold. There is no "any of these bytes" within a chain, so the
// rule is spelled out as a chain for each place of the dark byte and each
// long word that holds a colour other than black: 16 x 4 chains.
std::string ContentMagic() {
  std::string common = "0&,size," + std::to_string(kFileBytes);
  for (int offset = 0; offset < kPaletteBytes; offset += 4) {
    common += "," + std::to_string(offset) + "&,long&0xc0c0c0c0,0";  // each byte below 64
  }
  std::string magic;
  for (int dark = 0; dark < kPaletteBytes; ++dark) {
    for (int word = 0; word < kPaletteBytes; word += 4) {
      if (!magic.empty()) magic += ",";
      magic += common + "," + std::to_string(dark) + "&,byte&0xf8,0," + std::to_string(word) +
               ",long,>0";
    }
  }
  return magic;
}

}  // namespace scr_gimp
