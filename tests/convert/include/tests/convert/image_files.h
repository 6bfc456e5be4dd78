#pragma once
// Small image files of every format that scrconv reads, made by the tests
// themselves: whole ones from pixels, and the parts (chunks, headers) that
// hostile and damaged ones are put together from.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace scrview_test {

// 0xRRGGBB pixels, row after row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A picture of four quadrants in the colours given, top left, top right,
// bottom left, bottom right.
Picture Quadrants(int width, int height, const uint32_t (&colours)[4]);

std::string PngFile(const Picture& picture);
// A PNG chunk: length, type, data and CRC.
std::string PngChunk(const std::string& type, const std::string& data);
// A PNG's signature and IHDR.
std::string PngHead(uint32_t width, uint32_t height, int bit_depth, int colour_type);
// TIFF-structured EXIF data holding only an orientation.
std::string ExifWithOrientation(int orientation);
// `png` with an eXIf chunk of this orientation after its IHDR.
std::string WithExifChunk(const std::string& png, int orientation);

// Baseline JPEG, quality 95; with an APP1 EXIF orientation unless 0.
std::string JpegFile(const Picture& picture, int orientation = 0, bool progressive = false);
std::string GifFile(const Picture& picture);  // at most 256 colours
std::string BmpFile(const Picture& picture, bool top_down = false);
// TGA, true colour 24 bits, of the pixels in the order stored (the first
// row first), with this descriptor (bit 5 top-to-bottom, bit 4
// right-to-left, which say how they are shown); run-length encoded when `rle`.
std::string TgaFile(const Picture& stored, uint8_t descriptor, bool rle = false);
// TGA, 8-bit grey (each pixel's green), plain.
std::string GreyTgaFile(const Picture& stored, uint8_t descriptor);
// TGA, 8-bit indices into a colour map of 24-bit entries (at most 256 colours).
std::string MappedTgaFile(const Picture& stored, uint8_t descriptor);
// `tga` with TGA 2.0's footer after its pixels.
std::string WithTgaFooter(const std::string& tga);
std::string TiffFile(const Picture& picture, int orientation = 1);
// TIFF, CMYK of 16 bits a sample (the inks the colours' complements).
std::string Cmyk16TiffFile(const Picture& picture);
std::string WebpFile(const Picture& picture);
// Two frames of the same size, lossless.
std::string AnimatedWebpFile(const Picture& first, const Picture& second);

// A small valid file of a format that scrconv reads, as a door meets it.
struct ImageFile {
  std::string name;       // what it is, as a file name without its extension: "grey_tga"
  std::string extension;  // its format's: "tga"
  std::string format;     // as scrconv names the format: "TGA"
  std::string bytes;
  int width = 0;
  int height = 0;
};

// Files of every format, all smaller than an SCR picture but one TGA of
// exactly its 112016 bytes, and every TGA's first 16 bytes below 64, as an
// SCR palette's are: none of them is an SCR picture, whatever it is named
// but *.scr, and a signature's format is its own even then.
std::vector<ImageFile> SmallImageFiles();

}  // namespace scrview_test
