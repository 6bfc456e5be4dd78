#pragma once
// The window and its sound live in a module of their own (scrview-window.so),
// so that a headless run never loads SDL and its many libraries. The program
// loads the module when a window opens and asks its one C-style entry point
// for the host.
#include <cstddef>
#include <memory>

#include "frontend/window_options.h"
#include "platform/host.h"

namespace frontend {

inline constexpr const char* kWindowModuleFile = "scrview-window.so";
inline constexpr const char* kWindowEntryName = "scrview_open_window";
// Changes whenever WindowOptions, the Host interface or what the module asks
// of the machine change, so that a module of another build is refused
// instead of misread. 2: the machine tells when a waiting program's clock
// moves on (Machine::WakeTick).
inline constexpr int kWindowModuleVersion = 2;

// The entry point: a new window host, or nullptr with the reason written to
// `error` (at most `error_bytes` bytes with the closing NUL). The caller owns
// the host; the module stays loaded for the rest of the process.
using WindowEntry = platform::Host* (*)(int version, const WindowOptions* options, char* error,
                                        size_t error_bytes);

// Loads the module from beside the running program, else from the installed
// module directory, and opens the window. Throws std::runtime_error with a
// message for the user when the module is missing or the window cannot open.
std::unique_ptr<platform::Host> OpenWindowHost(const WindowOptions& options);

}  // namespace frontend
