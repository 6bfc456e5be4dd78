#pragma once
// The calls of the Python module scrview in C++ terms: each checks its
// arguments, refusing them with the reasons that scrconv gives, and runs
// the convert library. Nothing here knows Python.
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "convert/image_decoder.h"
#include "convert/image_to_scr.h"

namespace scrview_python {

// Arguments that a call refuses; the message says why.
class ArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

struct Picture {
  std::array<uint8_t, 16> colours{};  // the EGA colour (0-63) of each attribute
  std::string attributes;             // 640 x 350, row after row, one 0-15 a pixel
  size_t file_bytes = 0;
  bool header_complete = true;  // else the palette is the default one
  bool complete = true;         // else the missing plane bytes are blanks
  std::string warning;          // for a short file scrconv's warning, else empty
};

// The bytes of a whole SCR file.
size_t ScrFileBytes();

// The picture that the viewer shows for these file bytes, a short file's
// with its blanks. Throws convert::ScrError for a palette byte above 63.
Picture Decode(std::string_view bytes);

// The SCR file of 16 EGA colours (attribute order) and 640 x 350 attributes.
std::string Encode(std::string_view palette, std::string_view attributes);

// The options of scrconv's --palette (best, default) and --dither (fs,
// ordered, none).
convert::ImageOptions ImageOptionsOf(const std::string& palette, const std::string& dither);

// An image of 3 bytes a pixel (RGB, row after row) as the converter takes it.
convert::DecodedImage RgbImage(std::string_view rgb, int64_t width, int64_t height);

// An image of one index a pixel into a palette of 3 bytes (RGB) a colour,
// at most 256 colours: kept exactly when it already is an SCR picture.
convert::DecodedImage IndexedImage(std::string_view indices, std::string_view rgb_palette,
                                   int64_t width, int64_t height);

// The image as an SCR picture, as scrconv converts it.
Picture Convert(const convert::DecodedImage& image, const convert::ImageOptions& options);

// The picture as a 4:3 monitor shows it: 640n x 480n pixels, 3 bytes (RGB) a pixel.
std::string FourThirds(std::string_view palette, std::string_view attributes, int scale);

// The RGB (3 bytes a colour) of each of 16 EGA colours.
std::string PaletteRgb(std::string_view palette);

// Whether a file of this name whose bytes are `head` (all of them, or the
// first ScrFileBytes() + 1) is an SCR picture, by the one rule of every door
// (convert/scr_sniff.h): a name ending in .scr unless another format's
// signature claims it, else exactly 112016 bytes that no other format
// claims with a palette of EGA colours, one dark and one not black.
bool IsScrFile(std::string_view head, const std::filesystem::path& name);

}  // namespace scrview_python
