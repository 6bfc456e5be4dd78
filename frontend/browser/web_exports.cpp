// The entry points that the page calls besides main(): keys from the page,
// and the convert library's SCR to PNG and image to SCR on bytes in memory.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "browser_host.h"
#include "browser_key_map.h"
#include "convert/image_to_scr.h"
#include "convert/png_encoder.h"
#include "convert/scr_codec.h"
#include "loaded_scr.h"

namespace {

// The result of the last conversion: the bytes, or the reason it failed.
std::string g_result;

// The runtime starts with umask 0777, so that what the program writes would
// get no permissions at all.
const bool g_umask_set = [] {
  ::umask(022);
  return true;
}();

int Finish(std::string bytes) {
  g_result = std::move(bytes);
  return 0;
}

int Fail(const std::exception& error) {
  g_result = error.what();
  return -1;
}

}  // namespace

extern "C" {

// The number of keys the press typed; 0 when the program has no use for it.
EMSCRIPTEN_KEEPALIVE int scrview_key(const char* key, const char* code, unsigned modifiers) {
  const auto keys = frontend::BrowserKeys(key, code, modifiers);
  frontend::BrowserHost::QueueKeys(keys);
  return static_cast<int>(keys.size());
}

// Ends the run at its next poll.
EMSCRIPTEN_KEEPALIVE void scrview_end() { frontend::BrowserHost::RequestEnd(); }

// The palette PNG of an SCR file's bytes, as scrconv writes it.
EMSCRIPTEN_KEEPALIVE int scrview_png_of_scr(const char* data, size_t size) {
  try {
    return Finish(
        convert::EncodePng(frontend::DecodeLoadedScr(std::string_view(data, size)).image));
  } catch (const std::exception& error) {
    return Fail(error);
  }
}

// An SCR file made from a decoded image: RGBA bytes, row after row, with
// scrconv's fitting, palette and dithering. Transparent parts show black.
EMSCRIPTEN_KEEPALIVE int scrview_make_scr(const uint8_t* rgba, int width, int height) {
  try {
    convert::DecodedImage image;
    image.width = image.file_width = width;
    image.height = image.file_height = height;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    image.rgb.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* p = rgba + i * 4;
      const auto over_black = [&](int c) {
        return static_cast<uint32_t>((p[c] * p[3] + 127) / 255);
      };
      image.rgb[i] = over_black(0) << 16 | over_black(1) << 8 | over_black(2);
    }
    const convert::ScrConversion scr = convert::ConvertToScr(image, convert::ImageOptions{});
    return Finish(convert::EncodeScr(scr.colours, scr.pixels));
  } catch (const std::exception& error) {
    return Fail(error);
  }
}

EMSCRIPTEN_KEEPALIVE const char* scrview_result_data() { return g_result.data(); }
EMSCRIPTEN_KEEPALIVE size_t scrview_result_size() { return g_result.size(); }

}  // extern "C"
