#include "tests/convert/image_files.h"

#include <gif_lib.h>
#include <tiffio.h>
#include <unistd.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "convert/file_io.h"
#include "convert/png_encoder.h"

namespace scrview_test {
namespace {

std::string Big32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}
std::string Little16(uint32_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string Little32(uint32_t v) { return Little16(v) + Little16(v >> 16); }

std::vector<uint8_t> RgbBytes(const Picture& picture) {
  std::vector<uint8_t> rgb;
  for (const uint32_t p : picture.pixels) {
    rgb.insert(rgb.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                           static_cast<uint8_t>(p)});
  }
  return rgb;
}

}  // namespace

Picture Quadrants(int width, int height, const uint32_t (&colours)[4]) {
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.pixels.push_back(colours[(y >= height / 2) * 2 + (x >= width / 2)]);
    }
  }
  return picture;
}

std::string PngFile(const Picture& picture) {
  convert::RgbImage rgb{picture.width, picture.height, RgbBytes(picture)};
  return convert::EncodePng(rgb);
}

std::string PngChunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  const auto crc = static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return Big32(static_cast<uint32_t>(data.size())) + body + Big32(crc);
}

std::string PngHead(uint32_t width, uint32_t height, int bit_depth, int colour_type) {
  const std::string ihdr =
      Big32(width) + Big32(height) +
      std::string{static_cast<char>(bit_depth), static_cast<char>(colour_type), 0, 0, 0};
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr);
}

std::string ExifWithOrientation(int orientation) {
  // Little-endian: header, one directory of one SHORT entry, no next one.
  return std::string("II*\0", 4) + Little32(8) + Little16(1) + Little16(0x0112) + Little16(3) +
         Little32(1) + Little16(static_cast<uint32_t>(orientation)) + Little16(0) + Little32(0);
}

std::string WithExifChunk(const std::string& png, int orientation) {
  constexpr size_t kAfterIhdr = 8 + 25;
  return png.substr(0, kAfterIhdr) + PngChunk("eXIf", ExifWithOrientation(orientation)) +
         png.substr(kAfterIhdr);
}

std::string JpegFile(const Picture& picture, int orientation, bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  if (orientation != 0) {
    const std::string exif = std::string("Exif\0\0", 6) + ExifWithOrientation(orientation);
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.data()),
                      static_cast<unsigned>(exif.size()));
  }
  std::vector<uint8_t> rgb = RgbBytes(picture);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = rgb.data() + static_cast<size_t>(info.next_scanline) * picture.width * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string file(reinterpret_cast<char*>(out), size);
  std::free(out);
  return file;
}

namespace {

int AppendGifBytes(GifFileType* gif, const GifByteType* bytes, int n) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
  return n;
}

}  // namespace

std::string GifFile(const Picture& picture) {
  std::map<uint32_t, int> index_of;
  std::vector<GifColorType> colours;
  std::vector<GifPixelType> indices;
  for (const uint32_t p : picture.pixels) {
    auto [at, fresh] = index_of.emplace(p, static_cast<int>(colours.size()));
    if (fresh) {
      colours.push_back({static_cast<GifByteType>(p >> 16), static_cast<GifByteType>(p >> 8),
                         static_cast<GifByteType>(p)});
    }
    indices.push_back(static_cast<GifPixelType>(at->second));
  }
  while (colours.size() < 256) colours.push_back({0, 0, 0});
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendGifBytes, &error);
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr);
  for (int y = 0; y < picture.height; ++y) {
    EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * picture.width, picture.width);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

std::string BmpFile(const Picture& picture, bool top_down) {
  const uint32_t row_bytes = (static_cast<uint32_t>(picture.width) * 3 + 3) / 4 * 4;
  const uint32_t data_bytes = row_bytes * static_cast<uint32_t>(picture.height);
  std::string file = "BM" + Little32(54 + data_bytes) + Little32(0) + Little32(54);
  file += Little32(40) + Little32(static_cast<uint32_t>(picture.width)) +
          Little32(static_cast<uint32_t>(top_down ? -picture.height : picture.height)) +
          Little16(1) + Little16(24) + Little32(0) + Little32(data_bytes) + Little32(2835) +
          Little32(2835) + Little32(0) + Little32(0);
  for (int s = 0; s < picture.height; ++s) {
    const int y = top_down ? s : picture.height - 1 - s;
    std::string row;
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t p = picture.At(x, y);
      row += {static_cast<char>(p), static_cast<char>(p >> 8), static_cast<char>(p >> 16)};
    }
    row.resize(row_bytes, '\0');
    file += row;
  }
  return file;
}

std::string TgaFile(const Picture& stored, uint8_t descriptor, bool rle) {
  std::string file = {0, 0, static_cast<char>(rle ? 10 : 2)};
  file += std::string(9, '\0');
  file += Little16(static_cast<uint32_t>(stored.width)) +
          Little16(static_cast<uint32_t>(stored.height));
  file += {24, static_cast<char>(descriptor)};
  auto bgr = [](uint32_t p) {
    return std::string{static_cast<char>(p), static_cast<char>(p >> 8), static_cast<char>(p >> 16)};
  };
  const std::vector<uint32_t>& pixels = stored.pixels;
  for (size_t i = 0; i < pixels.size();) {
    if (!rle) {
      file += bgr(pixels[i++]);
      continue;
    }
    size_t run = 1;
    while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
    file += static_cast<char>(0x80 | (run - 1));
    file += bgr(pixels[i]);
    i += run;
  }
  return file;
}

namespace {

// A TGA header of no image id for pixels of `bits` bits of this image type.
std::string TgaHeaderOf(int type, const Picture& stored, int bits, uint8_t descriptor,
                        const std::string& colour_map_spec = std::string(5, '\0')) {
  std::string header = {0, static_cast<char>(type == 1 ? 1 : 0), static_cast<char>(type)};
  header += colour_map_spec + std::string(4, '\0');
  header += Little16(static_cast<uint32_t>(stored.width)) +
            Little16(static_cast<uint32_t>(stored.height));
  header += {static_cast<char>(bits), static_cast<char>(descriptor)};
  return header;
}

}  // namespace

std::string GreyTgaFile(const Picture& stored, uint8_t descriptor) {
  std::string file = TgaHeaderOf(3, stored, 8, descriptor);
  for (const uint32_t p : stored.pixels) file += static_cast<char>(p >> 8);
  return file;
}

std::string MappedTgaFile(const Picture& stored, uint8_t descriptor) {
  std::map<uint32_t, uint32_t> index_of;
  std::string indices, map;
  for (const uint32_t p : stored.pixels) {
    auto [at, fresh] = index_of.emplace(p, static_cast<uint32_t>(index_of.size()));
    if (fresh) map += {static_cast<char>(p), static_cast<char>(p >> 8), static_cast<char>(p >> 16)};
    indices += static_cast<char>(at->second);
  }
  const std::string spec = Little16(0) + Little16(static_cast<uint32_t>(index_of.size())) + '\x18';
  return TgaHeaderOf(1, stored, 8, descriptor, spec) + map + indices;
}

std::string WithTgaFooter(const std::string& tga) {
  return tga + Little32(0) + Little32(0) + std::string("TRUEVISION-XFILE.\0", 18);
}

namespace {

// The bytes of a TIFF file that `write` writes through libtiff, which
// writes only to files: a temporary one, removed again.
std::string TiffBytes(const std::function<void(TIFF*)>& write) {
  const std::string pattern =
      (std::filesystem::temp_directory_path() / "scrconv_test_tiff_XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) throw std::runtime_error("no temporary file");
  close(fd);
  TIFF* tif = TIFFOpen(name.data(), "w");
  write(tif);
  TIFFClose(tif);
  std::string file = convert::ReadWholeFile(name.data());
  std::remove(name.data());
  return file;
}

}  // namespace

std::string TiffFile(const Picture& picture, int orientation) {
  return TiffBytes([&](TIFF* tif) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(picture.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(picture.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 8);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
    std::vector<uint8_t> rgb = RgbBytes(picture);
    for (int y = 0; y < picture.height; ++y) {
      TIFFWriteScanline(tif, rgb.data() + static_cast<size_t>(y) * picture.width * 3,
                        static_cast<uint32_t>(y), 0);
    }
  });
}

std::string Cmyk16TiffFile(const Picture& picture) {
  return TiffBytes([&](TIFF* tif) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(picture.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(picture.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 8);
    std::vector<uint16_t> row(static_cast<size_t>(picture.width) * 4);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const uint32_t p = picture.At(x, y);
        const uint16_t inks[4] = {static_cast<uint16_t>((255 - (p >> 16 & 255)) * 257),
                                  static_cast<uint16_t>((255 - (p >> 8 & 255)) * 257),
                                  static_cast<uint16_t>((255 - (p & 255)) * 257), 0};
        std::copy(std::begin(inks), std::end(inks), row.begin() + x * 4);
      }
      TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0);
    }
  });
}

std::string WebpFile(const Picture& picture) {
  std::vector<uint8_t> rgb = RgbBytes(picture);
  uint8_t* out = nullptr;
  const size_t size =
      WebPEncodeLosslessRGB(rgb.data(), picture.width, picture.height, picture.width * 3, &out);
  std::string file(reinterpret_cast<char*>(out), size);
  WebPFree(out);
  return file;
}

std::string AnimatedWebpFile(const Picture& first, const Picture& second) {
  WebPAnimEncoderOptions options;
  WebPAnimEncoderOptionsInit(&options);
  WebPAnimEncoder* encoder = WebPAnimEncoderNew(first.width, first.height, &options);
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = 1;
  int timestamp = 0;
  for (const Picture* picture : {&first, &second}) {
    std::vector<uint8_t> rgb = RgbBytes(*picture);
    WebPPicture frame;
    WebPPictureInit(&frame);
    frame.width = picture->width;
    frame.height = picture->height;
    frame.use_argb = 1;
    WebPPictureImportRGB(&frame, rgb.data(), picture->width * 3);
    WebPAnimEncoderAdd(encoder, &frame, timestamp, &config);
    WebPPictureFree(&frame);
    timestamp += 100;
  }
  WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
  WebPData data;
  WebPDataInit(&data);
  WebPAnimEncoderAssemble(encoder, &data);
  std::string file(reinterpret_cast<const char*>(data.bytes), data.size);
  WebPDataClear(&data);
  WebPAnimEncoderDelete(encoder);
  return file;
}

std::vector<ImageFile> SmallImageFiles() {
  // 48 x 40: a TGA's sides below 64, and not the 4:3 of an SCR picture.
  const Picture picture = Quadrants(48, 40, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
  Picture grey{256, 256, {}};
  for (int i = 0; i < 256 * 256; ++i) grey.pixels.push_back(uint32_t(i % 256) * 0x010101u);
  // 18 + 29 x 3862 bytes: one screen's length, and every header byte below 64.
  const Picture tall = Quadrants(29, 3862, {0x404040, 0x808080, 0xC0C0C0, 0xFFFFFF});
  const Picture other = Quadrants(48, 40, {0, 0xFFFF00, 0x00FFFF, 0xFF00FF});
  return {
      {"png", "png", "PNG", PngFile(picture), 48, 40},
      {"jpeg", "jpg", "JPEG", JpegFile(picture), 48, 40},
      {"gif", "gif", "GIF", GifFile(picture), 48, 40},
      {"bmp", "bmp", "BMP", BmpFile(picture), 48, 40},
      {"tiff", "tif", "TIFF", TiffFile(picture), 48, 40},
      {"webp", "webp", "WebP", WebpFile(picture), 48, 40},
      {"animated_webp", "webp", "WebP", AnimatedWebpFile(picture, other), 48, 40},
      {"tga", "tga", "TGA", TgaFile(picture, 0x20), 48, 40},
      {"rle_tga", "tga", "TGA", TgaFile(picture, 0x00, true), 48, 40},
      {"mapped_tga", "tga", "TGA", MappedTgaFile(picture, 0x20), 48, 40},
      {"footer_tga", "tga", "TGA", WithTgaFooter(TgaFile(picture, 0x20)), 48, 40},
      // As ImageMagick writes a grey picture: 65554 bytes, rows bottom-up.
      {"grey_tga", "tga", "TGA", GreyTgaFile(grey, 0x00), 256, 256},
      {"tall_tga", "tga", "TGA", GreyTgaFile(tall, 0x20), 29, 3862},
  };
}

}  // namespace scrview_test
