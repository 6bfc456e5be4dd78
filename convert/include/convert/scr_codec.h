#pragma once
// SCR pictures to and from indexed images: the 16-byte palette header (in the
// file's order) and the four bit planes, as ega/scr_layout.h lays them out.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "convert/images.h"

namespace convert {

struct ScrPicture {
  std::array<uint8_t, 16> colours{};  // the EGA colour (0-63) of each attribute
  IndexedImage image;                 // 640 x 350, the palette in RGB
  size_t file_bytes = 0;
  bool header_complete = false;  // else the palette is the mode set's, as the viewer shows it
  bool complete =
      false;  // else the missing plane bytes are blanks (0x20), as the viewer reads them
};

// Refused bytes: a palette header byte above 63.
class ScrError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The picture that the viewer shows for these file bytes. Throws ScrError
// "palette byte N is V (at most 63)", N counting header bytes from 0.
ScrPicture DecodeScr(std::string_view bytes);

// The 112016 bytes that SaveScreen writes for this palette and these pixels
// (640 x 350 indices).
std::string EncodeScr(const std::array<uint8_t, 16>& colours, const std::vector<uint8_t>& pixels);

// The RGB of each attribute for these EGA colours.
std::array<uint32_t, 16> PaletteRgb(const std::array<uint8_t, 16>& colours);

}  // namespace convert
