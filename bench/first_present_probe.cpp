// Preloaded into scrview by the window start benchmark: writes the moment
// (CLOCK_MONOTONIC, nanoseconds) of the first present that shows display
// memory to the file descriptor named by SCRVIEW_PROBE_FD. A present shows
// display memory when a texture was updated (or locked for writing) before
// it; the black of a freshly opened window does not count. Without a GPU a
// screen image is sent to the window's surface by rectangles; the whole
// surface is sent only for the black of a freshly opened window.
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool texture_updated = false;
bool reported = false;

void* RealSdl(const char* name) {
  // The window module loads SDL into its own scope, where RTLD_NEXT does not look.
  void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
  return sdl != nullptr ? dlsym(sdl, name) : nullptr;
}

void Report() {
  const char* fd_text = std::getenv("SCRVIEW_PROBE_FD");
  if (fd_text == nullptr) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[64];
  const int length = std::snprintf(line, sizeof line, "%lld\n",
                                   static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  if (write(std::atoi(fd_text), line, static_cast<size_t>(length)) < 0) return;
}

void ReportOnce() {
  if (reported) return;
  reported = true;
  Report();
}

}  // namespace

extern "C" {

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
  using Fn = int (*)(SDL_Texture*, const SDL_Rect*, const void*, int);
  static const auto real = reinterpret_cast<Fn>(RealSdl("SDL_UpdateTexture"));
  texture_updated = true;
  return real(texture, rect, pixels, pitch);
}

int SDL_LockTexture(SDL_Texture* texture, const SDL_Rect* rect, void** pixels, int* pitch) {
  using Fn = int (*)(SDL_Texture*, const SDL_Rect*, void**, int*);
  static const auto real = reinterpret_cast<Fn>(RealSdl("SDL_LockTexture"));
  texture_updated = true;
  return real(texture, rect, pixels, pitch);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Fn = void (*)(SDL_Renderer*);
  static const auto real = reinterpret_cast<Fn>(RealSdl("SDL_RenderPresent"));
  real(renderer);
  if (texture_updated) ReportOnce();
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  using Fn = int (*)(SDL_Window*, const SDL_Rect*, int);
  static const auto real = reinterpret_cast<Fn>(RealSdl("SDL_UpdateWindowSurfaceRects"));
  const int result = real(window, rects, count);
  ReportOnce();
  return result;
}
}
