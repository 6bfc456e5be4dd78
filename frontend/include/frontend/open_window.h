#pragma once
// OpenWindowHost: the host of a run with a window. It has a body in each
// build: the desktop build loads the window module (scrview-window.so) from
// disk and asks it for the SDL window (window_module.cpp); the browser build
// has no module and links the page's host in its place
// (browser/browser_host.cpp), so that there the page is the window.
#include <memory>

#include "frontend/window_options.h"
#include "platform/host.h"

namespace frontend {

// The window host that `options` ask for; the caller owns it. Throws
// std::runtime_error with a message for the user when it cannot open: on the
// desktop, the module is missing or of another build, or there is no display.
std::unique_ptr<platform::Host> OpenWindowHost(const WindowOptions& options);

}  // namespace frontend
