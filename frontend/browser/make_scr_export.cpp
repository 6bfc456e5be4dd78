// The page's Make SCR, in a module of its own that the page loads only when
// it first makes a picture: an image file becomes an SCR file exactly as
// scrconv makes it, with scrconv's decoders, limits and messages.
#include <emscripten.h>
#include <sys/stat.h>

#include <string>

#include "convert/conversions.h"

namespace {

// Why the last conversion failed, in scrconv's words.
std::string g_reason;

// The runtime starts with umask 0777, so that the SCR file written would get
// no permissions at all.
const bool g_umask_set = [] {
  ::umask(022);
  return true;
}();

}  // namespace

extern "C" {

// 0 when the image file `in` became the SCR file `out`; else -1, and
// scrview_make_scr_reason() tells why.
EMSCRIPTEN_KEEPALIVE int scrview_make_scr(const char* in, const char* out) {
  const convert::Outcome outcome = convert::ConvertFile(in, out, convert::Options{});
  g_reason.clear();
  for (const auto& [file, message] : outcome.messages) g_reason = message;
  return outcome.ok ? 0 : -1;
}

EMSCRIPTEN_KEEPALIVE const char* scrview_make_scr_reason() { return g_reason.c_str(); }

}  // extern "C"
