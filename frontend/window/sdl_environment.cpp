#include "sdl_environment.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace frontend {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsSocket(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// A Wayland display is found by a name beneath the runtime directory, or by
// an absolute path. Without either the Wayland library prints an error on
// its way to failing.
bool WaylandCanConnect() {
  const std::string display = Env("WAYLAND_DISPLAY");
  if (!display.empty() && display.front() == '/') return true;
  return IsDirectory(Env("XDG_RUNTIME_DIR"));
}

// Every video driver of this SDL except Wayland, in SDL's own order.
std::string DriversWithoutWayland() {
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "wayland") continue;
    if (!list.empty()) list += ",";
    list += name;
  }
  return list;
}

// Without a session bus address the bus library looks for the bus in the
// runtime directory and, where none is there, launches one: a fork and an
// exec for every directory of PATH, before the window opens. A session that
// has a bus says where it is.
void KeepSessionBusFromLaunching() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  if (!runtime.empty() && IsSocket(runtime + "/bus")) return;
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

}  // namespace

void PrepareSdlEnvironment() {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && !WaylandCanConnect()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, DriversWithoutWayland().c_str());
  }
  KeepSessionBusFromLaunching();
}

}  // namespace frontend
