// The window module's entry point (see window_module.h).
#include <cstdio>
#include <exception>

#include "frontend/window_module.h"
#include "sdl_host.h"

// A failure while opening must not leave as an exception: the caller gets nullptr and the text,
// cut to fit the buffer.
extern "C" __attribute__((visibility("default"))) platform::Host* scrview_open_window(
    int version, const frontend::WindowOptions* options, char* error, size_t error_bytes) {
  try {
    // Compared before `options` is dereferenced, because another build may lay out WindowOptions
    // differently.
    if (version != frontend::kWindowModuleVersion) {
      std::snprintf(error, error_bytes,
                    "cannot open the window: the window module belongs to another build of "
                    "scrview (version %d, not %d)",
                    frontend::kWindowModuleVersion, version);
      return nullptr;
    }
    return new frontend::SdlHost(*options);
  } catch (const std::exception& failure) {
    std::snprintf(error, error_bytes, "%s", failure.what());
    return nullptr;
  }
}
