#include "decoders/jpeg.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "convert/image_limits.h"
#include "decoders/header_fields.h"
#include "orientation.h"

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

// A file that ends early, or whose data stops at a marker (its end marker
// too), would be padded with grey: a failure, not a picture. So is data that
// must be skipped to find the next restart. Other warnings (stray bytes
// between markers) are ignored.
void OnMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  const int code = info->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC ||
      code == JWRN_BOGUS_PROGRESSION) {
    JumpOut(info);
  }
}

// A progressive file of thousands of scans would be decoded over and over:
// no picture needs this many.
constexpr int kMostScans = 1000;

void WatchScans(j_common_ptr info) {
  if (info->is_decompressor == 0) return;
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMostScans) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(errors->reason, sizeof errors->reason, "corrupt JPEG file: more than %d scans",
                  kMostScans);
    std::longjmp(errors->jump, 1);
  }
}

// A progressive file that ends, at its end marker, before every coefficient
// came: its DC values not all at full precision, or an AC band never sent.
bool ProgressionComplete(const jpeg_decompress_struct& info) {
  if (!info.progressive_mode || info.coef_bits == nullptr) return true;
  for (int c = 0; c < info.num_components; ++c) {
    if (info.coef_bits[c][0] != 0) return false;
    for (int k = 1; k < DCTSIZE2; ++k) {
      if (info.coef_bits[c][k] < 0) return false;
    }
  }
  return true;
}

// The orientation in the EXIF data of an APP1 marker.
int OrientationOf(const jpeg_decompress_struct& info) {
  constexpr unsigned kExifId = 6;  // "Exif\0\0"
  for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
    if (m->marker == JPEG_APP0 + 1 && m->data_length > kExifId &&
        std::memcmp(m->data, "Exif\0\0", kExifId) == 0) {
      return ExifOrientation(m->data + kExifId, m->data_length - kExifId);
    }
  }
  return 1;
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
  jpeg_progress_mgr progress{};
  Decompressor() {
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpOut;
    errors.base.emit_message = OnMessage;
    progress.progress_monitor = WatchScans;
  }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  // libjpeg's reason; its words for a frame without width or colour
  // components are those of one whose height comes later (DNL).
  [[noreturn]] void Refuse() const {
    if (errors.base.msg_code == JERR_EMPTY_IMAGE && info.num_components <= 0) {
      throw std::runtime_error("corrupt JPEG file: its frame has no colour components");
    }
    if (errors.base.msg_code == JERR_EMPTY_IMAGE && info.image_width == 0) {
      throw std::runtime_error("corrupt JPEG file: its frame is 0 pixels wide");
    }
    throw std::runtime_error(errors.reason);
  }
};

// Four bytes a pixel that read as one 0xXXRRGGBB word.
constexpr J_COLOR_SPACE kWordOrder =
    std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// Memory for the coefficients of a progressive file and the like: enough
// for four components (CMYK) of the largest picture within the limits; a
// larger one is refused rather than exhaust the machine.
constexpr long kMemoryLimit = 800L << 20;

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

// The size that libjpeg decodes a picture to at `eighths` of it: each side
// rounded up.
ImageSize ShrunkSize(ImageSize stored, int eighths) {
  return {static_cast<int>((int64_t{stored.width} * eighths + 7) / 8),
          static_cast<int>((int64_t{stored.height} * eighths + 7) / 8)};
}

// How far a picture is shrunk while it decodes, which the decoding and its
// memory estimate share: the fewest eighths (1-8) of the stored size that
// keep at least `least` of the picture as it is seen, whose sides
// orientations 5-8 swap; the full size without `least`.
int ShrinkEighths(ImageSize stored, int orientation, const LeastSize& least) {
  const bool swap = SwapsSides(orientation);
  ImageSize wanted = stored;
  if (least) {
    wanted = least(swap ? ImageSize{stored.height, stored.width} : stored);
    if (swap) std::swap(wanted.width, wanted.height);
  }
  for (int eighths = 1; eighths < 8; ++eighths) {
    const ImageSize shrunk = ShrunkSize(stored, eighths);
    if (shrunk.width >= wanted.width && shrunk.height >= wanted.height) return eighths;
  }
  return 8;
}

// Markers up to the frame header, with the EXIF orientation of APP1.
void ProbeJpeg(std::string_view bytes, ImageHeader& h) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t size = bytes.size();
  for (size_t at = 2; at + 4 <= size;) {
    if (p[at] != 0xFF) return;
    const uint8_t marker = p[at + 1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    const size_t length = Big16(p + at + 2);
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && at + 10 <= size) {
      h.height = Big16(p + at + 5), h.width = Big16(p + at + 7);
      h.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
      h.samples = p[at + 9];
      return;
    }
    if (marker == 0xE1 && length >= 8 && at + 2 + length <= size &&
        std::string_view(reinterpret_cast<const char*>(p + at + 4), 6) ==
            std::string_view("Exif\0\0", 6)) {
      h.orientation = ExifOrientation(p + at + 10, length - 8);
    }
    if (marker == 0xDA || marker == 0xD9) return;
    at += 2 + length;
  }
}

// The pixels as shrunk while decoding, and a progressive file's
// coefficients, two bytes a component (four where the header does not say),
// as far as libjpeg is let take memory for them.
DecodingCost JpegCost(const ImageHeader& header, const LeastSize& least) {
  const ImageSize stored{static_cast<int>(header.width), static_cast<int>(header.height)};
  DecodingCost cost;
  cost.decoded = ShrunkSize(stored, ShrinkEighths(stored, header.orientation, least));
  if (header.progressive) {
    const uint64_t components = header.samples > 0 ? header.samples : 4;
    cost.working_bytes = std::min<uint64_t>(
        static_cast<uint64_t>(header.width * header.height) * 2 * components, kMemoryLimit);
  }
  return cost;
}

}  // namespace

DecodedImage DecodeJpeg(std::string_view bytes, const LeastSize& least) {
  Decompressor d;
  jpeg_decompress_struct& info = d.info;
  if (!Guarded(d.errors, [&] {
        jpeg_create_decompress(&info);
        info.mem->max_memory_to_use = kMemoryLimit;
        info.progress = &d.progress;
        jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                     static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
      })) {
    d.Refuse();
  }
  const J_COLOR_SPACE space = info.jpeg_color_space;
  const bool inks = space == JCS_CMYK || space == JCS_YCCK;
  if (space != JCS_YCbCr && space != JCS_RGB && space != JCS_GRAYSCALE && !inks) {
    throw std::runtime_error("a JPEG file in a colour space that cannot be read");
  }
  CheckImageSize(info.image_width, info.image_height);
  const int orientation = OrientationOf(info);
  DecodedImage image;
  image.file_width = static_cast<int>(info.image_width);
  image.file_height = static_cast<int>(info.image_height);
  info.out_color_space = inks ? JCS_CMYK : kWordOrder;
  info.scale_num = static_cast<unsigned int>(
      ShrinkEighths({image.file_width, image.file_height}, orientation, least));
  info.scale_denom = 8;
  if (!Guarded(d.errors, [&] { jpeg_calc_output_dimensions(&info); })) d.Refuse();
  image.width = static_cast<int>(info.output_width);
  image.height = static_cast<int>(info.output_height);
  image.rgb.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  std::vector<JSAMPROW> rows(info.output_height);
  for (size_t y = 0; y < rows.size(); ++y) {
    rows[y] = reinterpret_cast<JSAMPROW>(image.rgb.data() + y * static_cast<size_t>(image.width));
  }
  // The coefficients' precision is known once all scans are in, and gone
  // with the decoder's memory when it finishes.
  bool complete = true;
  if (!Guarded(d.errors, [&] {
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
          jpeg_read_scanlines(&info, rows.data() + info.output_scanline,
                              info.output_height - info.output_scanline);
        }
        complete = ProgressionComplete(info);
        jpeg_finish_decompress(&info);
      })) {
    d.Refuse();
  }
  if (!complete) {
    throw std::runtime_error("the file ends before the picture is complete");
  }
  if (inks) {
    InksToRgb(image.rgb, info.saw_Adobe_marker != 0);
  } else {
    for (uint32_t& pixel : image.rgb) pixel &= 0xFFFFFF;
  }
  ApplyOrientation(image, orientation);
  return image;
}

const ImageDecoder kJpegDecoder = {
    .format = &kJpegFormat,
    .probe = ProbeJpeg,
    .decode = DecodeJpeg,
    .cost = JpegCost,
};

}  // namespace convert
