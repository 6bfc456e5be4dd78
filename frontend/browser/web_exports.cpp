// The entry points that the page calls besides main(): keys from the page,
// and the convert library's SCR to PNG on bytes in memory. Make SCR has a
// module of its own (make_scr_export.cpp).
#include <emscripten.h>
#include <sys/stat.h>

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

#include "browser_host.h"
#include "browser_key_map.h"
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

EMSCRIPTEN_KEEPALIVE const char* scrview_result_data() { return g_result.data(); }
EMSCRIPTEN_KEEPALIVE size_t scrview_result_size() { return g_result.size(); }

}  // extern "C"
