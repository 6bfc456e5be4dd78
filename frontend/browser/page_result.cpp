// The outcome of the page's last call, kept until the next one.
#include "page_result.h"

#include <emscripten.h>

#include <cstddef>
#include <utility>

namespace frontend {
namespace {

std::string g_page_result;

}  // namespace

int PageResult(std::string bytes) {
  g_page_result = std::move(bytes);
  return 0;
}

int PageFailure(const std::exception& error) {
  g_page_result = error.what();
  return -1;
}

}  // namespace frontend

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* scrview_page_result_data() {
  return frontend::g_page_result.data();
}
EMSCRIPTEN_KEEPALIVE size_t scrview_page_result_size() { return frontend::g_page_result.size(); }

}  // extern "C"
