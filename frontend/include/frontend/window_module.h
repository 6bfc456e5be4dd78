#pragma once
// What the program and the window module (scrview-window.so) of the desktop
// build agree on: the module's file, its one C-style entry point and the
// version of their interface. The window and its sound live in the module so
// that a headless run never loads SDL and its many libraries; the program
// loads it when a window opens (OpenWindowHost, open_window.h). The browser
// build has no module.
#include <cstddef>

#include "frontend/window_options.h"
#include "platform/host.h"

namespace frontend {

inline constexpr const char* kWindowModuleFile = "scrview-window.so";
inline constexpr const char* kWindowEntryName = "scrview_open_window";
// Changes whenever WindowOptions, the Host interface or what the module asks
// of the machine change, so that a module of another build is refused
// instead of misread.
inline constexpr int kWindowModuleVersion = 3;

// The entry point: a new window host, or nullptr with the reason written to
// `error` (at most `error_bytes` bytes with the closing NUL). The caller owns
// the host; the module stays loaded for the rest of the process.
using WindowEntry = platform::Host* (*)(int version, const WindowOptions* options, char* error,
                                        size_t error_bytes);

}  // namespace frontend
