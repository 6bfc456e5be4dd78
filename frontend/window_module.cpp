// OpenWindowHost of the desktop build: loads the window module from beside
// the running program, else from the installed module directory, and asks
// its entry point for the window.
#include "frontend/window_module.h"

#include <stdexcept>
#include <string>

#include "frontend/open_window.h"
#include "module_loader.h"

namespace frontend {
namespace {

constexpr size_t kErrorBytes = 512;

WindowEntry LoadEntry() {
  try {
    return reinterpret_cast<WindowEntry>(LoadModuleEntry(
        kWindowModuleFile, kWindowEntryName, "the window module", "--headless runs without it"));
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(std::string("cannot open the window: ") + error.what());
  }
}

}  // namespace

std::unique_ptr<platform::Host> OpenWindowHost(const WindowOptions& options) {
  static const WindowEntry entry = LoadEntry();
  char error[kErrorBytes] = {};
  std::unique_ptr<platform::Host> host(entry(kWindowModuleVersion, &options, error, sizeof error));
  if (host == nullptr) throw std::runtime_error(error);
  return host;
}

}  // namespace frontend
