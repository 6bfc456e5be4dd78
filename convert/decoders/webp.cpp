#include "convert/decoders/webp.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "convert/decoder_libraries.h"
#include "convert/image_limits.h"
#include "convert/pixel_rows.h"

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

// An animation's first frame, laid on its canvas.
void DecodeFirstFrame(std::string_view bytes, DecodedImage& image) {
  WebPAnimDecoderOptions options;
  if (!Webp().WebPAnimDecoderOptionsInitInternal(&options, WEBP_DEMUX_ABI_VERSION))
    throw std::runtime_error("libwebp does not start");
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  const WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> decoder(
      Webp().WebPAnimDecoderNewInternal(&data, &options, WEBP_DEMUX_ABI_VERSION),
      Webp().WebPAnimDecoderDelete);
  if (!decoder) throw std::runtime_error("corrupt WebP file");
  WebPAnimInfo info{};
  uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!Webp().WebPAnimDecoderGetInfo(decoder.get(), &info) ||
      static_cast<int>(info.canvas_width) != image.width ||
      static_cast<int>(info.canvas_height) != image.height ||
      !Webp().WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) {
    throw std::runtime_error("corrupt WebP file: its first frame cannot be read");
  }
  std::memcpy(image.rgb.data(), canvas, image.rgb.size() * sizeof(uint32_t));
}

// The size and whether it is an animation, as libwebp reads them.
void ProbeWebp(std::string_view bytes, ImageHeader& h) {
  WebPBitstreamFeatures features;
  try {
    if (Webp().WebPGetFeaturesInternal(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                       &features, WEBP_DECODER_ABI_VERSION) == VP8_STATUS_OK) {
      h.width = features.width, h.height = features.height;
      h.animated = features.has_animation != 0;
    }
  } catch (const std::runtime_error&) {
    // libwebp cannot be opened: the decoding says so.
  }
}

// An animation's frames are laid on two canvases of the decoder's own.
DecodingCost WebpCost(const ImageHeader& header, const LeastSize& least) {
  DecodingCost cost = DecodesAsStored(header, least);
  if (header.animated) cost.working_bytes = static_cast<uint64_t>(header.width * header.height) * 8;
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
