#include "convert/jpeg_decoder.h"

#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace convert {
namespace {

// libjpeg's own handler ends the process; this one jumps back to Guarded
// with the reason.
struct ErrorManager {
  jpeg_error_mgr base{};
  std::jmp_buf jump{};
  char reason[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void JumpOut(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  errors->base.format_message(info, errors->reason);
  std::longjmp(errors->jump, 1);
}

// A file that ends early would be padded with grey: a failure, not a
// picture. Other warnings (stray bytes between markers) are ignored.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) JumpOut(info);
}

// Runs `step`, which calls libjpeg and holds nothing that needs destroying,
// so that the jump out of it skips no destructor.
template <typename Step>
bool Guarded(ErrorManager& errors, Step step) {
  if (setjmp(errors.jump) != 0) return false;
  step();
  return true;
}

struct Decompressor {
  jpeg_decompress_struct info{};
  ErrorManager errors;
  Decompressor() {
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpOut;
    errors.base.emit_message = OnMessage;
  }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  [[noreturn]] void Refuse() const { throw std::runtime_error(errors.reason); }
};

// Four bytes a pixel that read as one 0xXXRRGGBB word.
constexpr J_COLOR_SPACE kWordOrder =
    std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// Memory for the coefficients of a progressive file and the like; a larger
// one is refused rather than exhaust the machine.
constexpr long kMemoryLimit = 1L << 30;

// C, M, Y and K bytes a pixel to 0xRRGGBB. Adobe's files, which are most,
// store the inks inverted, 255 for none.
void InksToRgb(std::vector<uint32_t>& pixels, bool inverted) {
  for (uint32_t& pixel : pixels) {
    uint8_t ink[4];
    std::memcpy(ink, &pixel, sizeof ink);
    if (!inverted) {
      for (uint8_t& i : ink) i = static_cast<uint8_t>(255 - i);
    }
    auto channel = [&ink](int i) { return (uint32_t{ink[i]} * ink[3] + 127) / 255; };
    pixel = channel(0) << 16 | channel(1) << 8 | channel(2);
  }
}

}  // namespace

bool LooksLikeJpeg(const std::string& bytes) {
  return bytes.size() >= 3 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
         static_cast<uint8_t>(bytes[1]) == 0xD8 && static_cast<uint8_t>(bytes[2]) == 0xFF;
}

std::optional<DecodedImage> DecodeJpeg(const std::string& bytes, const LeastSize& least) {
  Decompressor d;
  jpeg_decompress_struct& info = d.info;
  if (!Guarded(d.errors, [&] {
        jpeg_create_decompress(&info);
        info.mem->max_memory_to_use = kMemoryLimit;
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                     static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
      })) {
    d.Refuse();
  }
  const J_COLOR_SPACE space = info.jpeg_color_space;
  const bool inks = space == JCS_CMYK || space == JCS_YCCK;
  if (space != JCS_YCbCr && space != JCS_RGB && space != JCS_GRAYSCALE && !inks) {
    return std::nullopt;
  }
  DecodedImage image;
  image.file_width = static_cast<int>(info.image_width);
  image.file_height = static_cast<int>(info.image_height);
  const ImageSize wanted = least ? least({image.file_width, image.file_height})
                                 : ImageSize{image.file_width, image.file_height};
  info.out_color_space = inks ? JCS_CMYK : kWordOrder;
  info.scale_denom = 8;
  for (unsigned int eighths = 1; eighths <= 8; ++eighths) {
    info.scale_num = eighths;
    if (!Guarded(d.errors, [&] { jpeg_calc_output_dimensions(&info); })) d.Refuse();
    if (static_cast<int>(info.output_width) >= wanted.width &&
        static_cast<int>(info.output_height) >= wanted.height) {
      break;
    }
  }
  image.width = static_cast<int>(info.output_width);
  image.height = static_cast<int>(info.output_height);
  image.rgb.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  std::vector<JSAMPROW> rows(info.output_height);
  for (size_t y = 0; y < rows.size(); ++y) {
    rows[y] = reinterpret_cast<JSAMPROW>(image.rgb.data() + y * static_cast<size_t>(image.width));
  }
  if (!Guarded(d.errors, [&] {
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
          jpeg_read_scanlines(&info, rows.data() + info.output_scanline,
                              info.output_height - info.output_scanline);
        }
        jpeg_finish_decompress(&info);
      })) {
    d.Refuse();
  }
  if (inks) {
    InksToRgb(image.rgb, info.saw_Adobe_marker != 0);
  } else {
    for (uint32_t& pixel : image.rgb) pixel &= 0xFFFFFF;
  }
  return image;
}

}  // namespace convert
