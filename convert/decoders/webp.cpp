#include "decoders/webp.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "convert/image_limits.h"
#include "decoder_libraries.h"
#include "pixel_rows.h"

namespace convert {
namespace {

[[noreturn]] void Refuse(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_NOT_ENOUGH_DATA:
      throw std::runtime_error("the file ends before the picture is complete");
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      throw std::runtime_error("a WebP file of a kind that cannot be read");
    case VP8_STATUS_OUT_OF_MEMORY:
      throw std::bad_alloc();
    default:
      throw std::runtime_error("corrupt WebP file");
  }
}

struct DemuxerDelete {
  void operator()(WebPDemuxer* demuxer) const { Webp().WebPDemuxDelete(demuxer); }
};

// An animation's first frame, decoded straight into its place on the
// canvas, which is the picture's memory: the canvas starts transparent
// (black, over black), as a player shows the first frame. A player's own
// canvases, two of the animation's size, are not needed for one frame.
void DecodeFirstFrame(std::string_view bytes, DecodedImage& image) {
  const WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  std::unique_ptr<WebPDemuxer, DemuxerDelete> demuxer(
      Webp().WebPDemuxInternal(&data, 0, nullptr, WEBP_DEMUX_ABI_VERSION));
  if (!demuxer) throw std::runtime_error("corrupt WebP file");
  WebPIterator frame{};
  if (!Webp().WebPDemuxGetFrame(demuxer.get(), 1, &frame)) {
    throw std::runtime_error("corrupt WebP file: its first frame cannot be read");
  }
  WebPDecoderConfig config;
  if (!Webp().WebPInitDecoderConfigInternal(&config, WEBP_DECODER_ABI_VERSION)) {
    Webp().WebPDemuxReleaseIterator(&frame);
    throw std::runtime_error("libwebp does not start");
  }
  const size_t stride = static_cast<size_t>(image.width) * 4;
  config.output.colorspace = MODE_RGBA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<uint8_t*>(image.rgb.data()) +
                              static_cast<size_t>(frame.y_offset) * stride +
                              static_cast<size_t>(frame.x_offset) * 4;
  config.output.u.RGBA.stride = static_cast<int>(stride);
  config.output.u.RGBA.size = stride * static_cast<size_t>(frame.height);
  const VP8StatusCode decoded =
      Webp().WebPDecode(frame.fragment.bytes, frame.fragment.size, &config);
  Webp().WebPFreeDecBuffer(&config.output);
  Webp().WebPDemuxReleaseIterator(&frame);
  if (decoded != VP8_STATUS_OK) Refuse(decoded);
}

// The size, whether it is an animation, and whether it is lossy, as libwebp
// reads them.
void ProbeWebp(std::string_view bytes, ImageHeader& h) {
  WebPBitstreamFeatures features;
  try {
    if (Webp().WebPGetFeaturesInternal(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                       &features, WEBP_DECODER_ABI_VERSION) == VP8_STATUS_OK) {
      h.width = features.width, h.height = features.height;
      h.animated = features.has_animation != 0;
      h.lossy = features.format == 1;
    }
  } catch (const std::runtime_error&) {
    // libwebp cannot be opened: the decoding says so.
  }
}

// A lossless picture (an animation's frame may be one, of up to the
// canvas's size) is decoded whole into libwebp's own words first; a lossy
// one a few rows at a time, with at most a byte a pixel of alpha.
DecodingCost WebpCost(const ImageHeader& header, const LeastSize& least) {
  DecodingCost cost = DecodesAsStored(header, least);
  const auto pixels = static_cast<uint64_t>(header.width * header.height);
  cost.working_bytes = header.lossy && !header.animated ? pixels : pixels * 4;
  return cost;
}

}  // namespace

DecodedImage DecodeWebp(std::string_view bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  WebPDecoderConfig config;
  if (!Webp().WebPInitDecoderConfigInternal(&config, WEBP_DECODER_ABI_VERSION))
    throw std::runtime_error("libwebp does not start");
  const VP8StatusCode features =
      Webp().WebPGetFeaturesInternal(data, bytes.size(), &config.input, WEBP_DECODER_ABI_VERSION);
  if (features != VP8_STATUS_OK) Refuse(features);
  CheckImageSize(config.input.width, config.input.height);
  DecodedImage image;
  StartImage(image, config.input.width, config.input.height);
  if (config.input.has_animation) {
    DecodeFirstFrame(bytes, image);
    RgbaBytesToRgb(image.rgb);
    return image;
  }
  config.output.colorspace = MODE_RGBA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<uint8_t*>(image.rgb.data());
  config.output.u.RGBA.stride = image.width * 4;
  config.output.u.RGBA.size = image.rgb.size() * sizeof(uint32_t);
  const VP8StatusCode decoded = Webp().WebPDecode(data, bytes.size(), &config);
  Webp().WebPFreeDecBuffer(&config.output);
  if (decoded != VP8_STATUS_OK) Refuse(decoded);
  RgbaBytesToRgb(image.rgb);
  return image;
}

const ImageDecoder kWebpDecoder = {
    .format = &kWebpFormat,
    .probe = ProbeWebp,
    .decode = [](std::string_view bytes, const LeastSize&) { return DecodeWebp(bytes); },
    .cost = WebpCost,
};

}  // namespace convert
