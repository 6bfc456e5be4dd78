/*
 * Reads GIF data in two independent ways. ProbeGif walks the raw bytes by hand to learn the
 * picture's size, while DecodeGif lets giflib pull the bytes through ReadBytes and decodes the
 * first frame that has pixels. Both pass over frames without pixels and both grow the screen to
 * the frame, so that the probed size and the decoded size agree. GifReader owns the giflib handle
 * and turns its errors into exceptions.
 */
#include "decoders/gif.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "convert/image_limits.h"
#include "decoder_libraries.h"
#include "decoders/header_fields.h"
#include "pixel_rows.h"

namespace convert {
namespace {

struct Source {
  std::string_view bytes;
  size_t at = 0;
  bool ran_out = false;
};

// The read callback for giflib: copies what is left, up to `wanted`, and notes a shortfall in
// ran_out, which Refuse reads later. `at` never passes the end, so `left` cannot wrap around.
int ReadBytes(GifFileType* gif, GifByteType* out, int wanted) {
  auto* source = static_cast<Source*>(gif->UserData);
  const size_t left = source->bytes.size() - source->at;
  const size_t n = std::min(left, static_cast<size_t>(std::max(wanted, 0)));
  if (n < static_cast<size_t>(wanted)) source->ran_out = true;
  std::memcpy(out, source->bytes.data() + source->at, n);
  source->at += n;
  return static_cast<int>(n);
}

class GifReader {
 public:
  explicit GifReader(std::string_view bytes) : source_{bytes} {
    int error = 0;
    gif_ = Gif().DGifOpen(&source_, ReadBytes, &error);
    if (gif_ == nullptr) Refuse(error);
  }
  // giflib holds the address of source_, so a copy would go on reading through the first reader's
  // source and close the same handle twice.
  GifReader(const GifReader&) = delete;
  GifReader& operator=(const GifReader&) = delete;
  // Runs only after a constructor that succeeded, so gif_ is not null here.
  ~GifReader() {
    int error = 0;
    Gif().DGifCloseFile(gif_, &error);
  }
  GifFileType* operator->() const { return gif_; }
  void Check(int result) const {
    if (result == GIF_ERROR) Refuse(gif_->Error);
  }
  [[noreturn]] void Refuse(int error) const {
    // A shortfall outranks giflib's own code, since a file cut short can surface as some other
    // error.
    if (source_.ran_out || error == D_GIF_ERR_EOF_TOO_SOON) {
      throw std::runtime_error("the file ends before the picture is complete");
    }
    const char* text = Gif().GifErrorString(error);
    throw std::runtime_error(std::string("corrupt GIF file: ") + (text ? text : "unknown error"));
  }

 private:
  Source source_;
  GifFileType* gif_ = nullptr;
};

// The rows of an interlaced frame come in four passes.
std::vector<int> RowOrder(int height, bool interlaced) {
  // Each row appears once, in the order it is stored: 10 interlaced rows give 0, 8, then 4, then
  // 2, 6, then 1, 3, 5, 7, 9.
  std::vector<int> order;
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = starts[pass]; y < height; y += steps[pass]) order.push_back(y);
  }
  return order;
}

// The logical screen, grown to the first frame with pixels where that lies
// outside it, as the decoder lays the frame; nothing when the bytes end
// before that frame, which may be of any size.
void ProbeGif(std::string_view bytes, ImageHeader& h) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t size = bytes.size();
  // The signature takes 6 bytes and the screen descriptor 7.
  if (size < 13) return;
  const int64_t screen_width = Little16(p + 6), screen_height = Little16(p + 8);
  // With the top bit set, a colour table follows, of 3 bytes for each of 2^(n+1) colours: n = 7
  // gives 3 << 8 = 768 bytes.
  size_t at = 13 + ((p[10] & 0x80) ? 3u << ((p[10] & 7) + 1) : 0);
  // Sub-blocks from `at` to the one of no bytes that ends them.
  auto skip_blocks = [&] {
    while (at < size && p[at] != 0) at += 1 + p[at];
    // Steps over the empty block as well; a walk that ran off the end just ends the outer loop.
    ++at;
  };
  while (at < size) {
    if (p[at] == 0x21 && at + 2 < size) {  // an extension: its sub-blocks
      at += 2;
      skip_blocks();
    } else if (p[at] == 0x2C && at + 10 <= size) {
      const int64_t left = Little16(p + at + 1), top = Little16(p + at + 3);
      const int64_t width = Little16(p + at + 5), height = Little16(p + at + 7);
      const uint8_t flags = p[at + 9];
      at += 10 + ((flags & 0x80) ? 3u << ((flags & 7) + 1) : 0) + 1;  // the code size
      if (width == 0 || height == 0) {
        skip_blocks();
        continue;
      }
      // A frame 90 wide at left 20 on a screen 100 wide gives 110.
      h.width = std::max(screen_width, left + width);
      h.height = std::max(screen_height, top + height);
      return;
    } else {
      // The end of the picture data, or a descriptor cut short: the header keeps the size it came
      // with.
      return;
    }
  }
}

}  // namespace

DecodedImage DecodeGif(std::string_view bytes) {
  GifReader gif(bytes);
  int transparent = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    gif.Check(Gif().DGifGetRecordType(gif.operator->(), &record));
    if (record == TERMINATE_RECORD_TYPE) throw std::runtime_error("the GIF file holds no picture");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      gif.Check(Gif().DGifGetExtension(gif.operator->(), &code, &block));
      // giflib puts the block's length in block[0]; bit 0 of the flags in block[1] says that
      // block[4] holds a transparent index.
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4 && (block[1] & 1)) {
        transparent = block[4];
      }
      while (block != nullptr) gif.Check(Gif().DGifGetExtensionNext(gif.operator->(), &block));
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    gif.Check(Gif().DGifGetImageDesc(gif.operator->()));
    const GifImageDesc& frame = gif->Image;
    if (frame.Width == 0 || frame.Height == 0) {
      // A frame without pixels shows nothing: the first with pixels is the picture.
      int code_size = 0;
      // The frame's compressed data has to be read to its end, or the next DGifGetRecordType would
      // start inside it.
      GifByteType* block = nullptr;
      gif.Check(Gif().DGifGetCode(gif.operator->(), &code_size, &block));
      while (block != nullptr) gif.Check(Gif().DGifGetCodeNext(gif.operator->(), &block));
      // A graphics extension applies only to the frame that follows it.
      transparent = -1;
      continue;
    }
    const int64_t right = int64_t{frame.Left} + frame.Width,
                  bottom = int64_t{frame.Top} + frame.Height;
    // The screen, or the frame where the screen is smaller (a broken header).
    const int64_t width = std::max<int64_t>(gif->SWidth, right);
    const int64_t height = std::max<int64_t>(gif->SHeight, bottom);
    // Both sizes are checked before the picture and the line buffer are allocated from them.
    CheckImageSize(width, height);
    CheckImageSize(frame.Width, frame.Height);
    const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (map == nullptr) throw std::runtime_error("corrupt GIF file: no colour table");
    // A full 256 entries, so that any byte from DGifGetLine can index it however small the map is;
    // the entries past the map stay black.
    std::vector<uint32_t> colours(256, 0);
    for (int i = 0; i < map->ColorCount && i < 256; ++i) {
      const GifColorType& c = map->Colors[i];
      // The transparent colour turns black, in the pixels and in the palette that is kept.
      colours[i] = i == transparent ? 0 : uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue;
    }
    DecodedImage image;
    StartImage(image, static_cast<int>(width), static_cast<int>(height));
    // Around a smaller frame the pixels have no index, so indices are kept only for a frame that
    // covers the whole picture.
    const bool whole = frame.Left == 0 && frame.Top == 0 && right == width && bottom == height;
    const bool keep = whole && KeepsIndices(image);
    if (keep) image.indices.resize(image.rgb.size());
    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    bool in_map = true;
    for (const int y : RowOrder(frame.Height, frame.Interlace)) {
      gif.Check(Gif().DGifGetLine(gif.operator->(), line.data(), frame.Width));
      // For a frame at left 2, top 1 in a picture 10 wide, row 0 starts at 1 * 10 + 2 = 12.
      const size_t at = static_cast<size_t>(frame.Top + y) * static_cast<size_t>(width) +
                        static_cast<size_t>(frame.Left);
      for (int x = 0; x < frame.Width; ++x) {
        // With a map of 4 colours, an index of 5 paints black and makes the indices be dropped
        // below.
        in_map &= line[x] < map->ColorCount;
        image.rgb[at + x] = colours[line[x]];
        if (keep) image.indices[at + x] = line[x];
      }
    }
    if (keep && in_map) {
      image.palette.assign(colours.begin(), colours.begin() + map->ColorCount);
    } else {
      image.indices.clear();
    }
    return image;
  }
}

const ImageDecoder kGifDecoder = {
    .format = &kGifFormat,
    .probe = ProbeGif,
    .decode = [](std::string_view bytes, const LeastSize&) { return DecodeGif(bytes); },
    .cost = DecodesAsStored,
};

}  // namespace convert
