#include "sdl_host.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ega/screen.h"
#include "frontend/window_title.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/video/vga.h"
#include "renderer_choice.h"
#include "sdl_environment.h"
#include "sdl_key_map.h"

namespace frontend {
namespace {

constexpr int kFourByThreeHeight = 480;
constexpr uint64_t kPresentIntervalMs = 16;  // about the refresh rate of a monitor
constexpr uint64_t kPumpIntervalMs = 1;      // busy programs poll far more often
constexpr int64_t kToneCheckMs = 100;
// Sleeps end by this at the latest (an hour; SDL counts in int).
constexpr int64_t kLongestSleepMs = 3600 * 1000;

[[noreturn]] void NoWindow(const std::string& what) {
  throw std::runtime_error("cannot open the window: " + what + ": " + SDL_GetError());
}

int DefaultScale(const WindowOptions& options) {
  const int height =
      options.aspect == Aspect::kFourByThree ? kFourByThreeHeight : ega::kScreenHeight;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return usable.w >= 2 * ega::kScreenWidth && usable.h >= 2 * height ? 2 : 1;
}

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER of glGetString

// The window's own surface, drawn into on the processor. Left to itself SDL
// first opens a test GL context to decide how to back that surface, which
// costs as much as the GL renderer that was avoided; shared memory with the
// X server (or the compositor's buffers) is what is wanted.
bool HasWindowSurface(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_GetWindowSurface(window) != nullptr;
}

// The GL_RENDERER string of a GL renderer's context; "" for other renderers.
std::string GlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return "";
  if (std::string(info.name).rfind("opengl", 0) != 0) return "";
  using GetString = const unsigned char* (*)(unsigned);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get_string != nullptr ? get_string(kGlRenderer) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* AcceleratedRenderer(SDL_Window* window) {
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (renderer == nullptr) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  }
  return renderer;
}

// The GPU's renderer, or none where the window's surface is to be drawn into.
SDL_Renderer* CreateRenderer(SDL_Window* window, Renderer choice) {
  SDL_Renderer* renderer = nullptr;
  if (choice == Renderer::kGpu || (choice == Renderer::kAuto && MayHaveGpu())) {
    renderer = AcceleratedRenderer(window);
    if (renderer != nullptr && choice == Renderer::kAuto &&
        IsSoftwareGl(GlRendererName(renderer))) {
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
  }
  // Also where no accelerated renderer could be made: a window all the same.
  if (renderer == nullptr && !HasWindowSurface(window))
    renderer = SDL_CreateRenderer(window, -1, 0);
  return renderer;
}

// The largest rectangle of the screen image's shape that fits the output, centred.
SDL_Rect FitRect(int out_w, int out_h, double aspect) {
  SDL_Rect r{0, 0, out_w, out_h};
  if (out_w > out_h * aspect) {
    r.w = static_cast<int>(std::lround(out_h * aspect));
  } else {
    r.h = static_cast<int>(std::lround(out_w / aspect));
  }
  r.w = std::max(r.w, 1);
  r.h = std::max(r.h, 1);
  r.x = (out_w - r.w) / 2;
  r.y = (out_h - r.h) / 2;
  return r;
}

}  // namespace

SdlHost::SdlHost(const WindowOptions& options) : options_(options), tone_(options.sound) {
  PrepareSdlEnvironment();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) NoWindow("no display");
  // Without a display SDL falls back to drawing nowhere; a viewer nobody can
  // see would wait for a key for ever. Only an explicit choice gets it.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open the window: no display (--headless runs without one)");
  }
  const int scale = options_.scale > 0 ? options_.scale : DefaultScale(options_);
  const int height =
      options_.aspect == Aspect::kFourByThree ? kFourByThreeHeight : ega::kScreenHeight;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.screen == Screen::kFullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ =
      SDL_CreateWindow(options_.program_name.c_str(), SDL_WINDOWPOS_CENTERED,
                       SDL_WINDOWPOS_CENTERED, ega::kScreenWidth * scale, height * scale, flags);
  if (window_ == nullptr) NoWindow("window");
  SDL_SetWindowMinimumSize(window_, ega::kScreenWidth / 4, height / 4);
  renderer_ = CreateRenderer(window_, options_.renderer);
  // Black until the first screen image.
  if (renderer_ != nullptr) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
  } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_); surface != nullptr) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window_);
  } else {
    NoWindow("window surface");
  }
  SDL_StartTextInput();
}

SdlHost::~SdlHost() {
  if (canvas_ != nullptr) SDL_FreeSurface(canvas_);
  if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
  if (screen_texture_ != nullptr) SDL_DestroyTexture(screen_texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int64_t SdlHost::TimeOfDayMs() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  const int64_t of_day = (int64_t{local.tm_hour} * 60 + local.tm_min) * 60 + local.tm_sec;
  // A leap second shows as the last millisecond of the day rather than past it.
  return std::min<int64_t>(of_day * 1000 + (ms < 0 ? ms + 1000 : ms), 86399999);
}

void SdlHost::SetTitle(const std::string& name) {
  const std::string title = WindowTitle(options_.program_name, name);
  if (title == title_) return;
  title_ = title;
  // The X11 video driver turns the title into the legacy title through the C
  // library's character type, which in the program's "C" locale mangles
  // every character beyond ASCII and loses the UTF-8 title.
  const std::string saved_ctype = setlocale(LC_CTYPE, nullptr);
  setlocale(LC_CTYPE, "C.UTF-8");
  SDL_SetWindowTitle(window_, title.c_str());
  setlocale(LC_CTYPE, saved_ctype.c_str());
}

std::string SdlHost::renderer_name() const {
  if (renderer_ == nullptr) return "software";
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr) return "";
  return info.name;
}

void SdlHost::Tone(int frequency_hz, int duration_ms) { tone_.Play(frequency_hz, duration_ms); }

void SdlHost::Service(platform::Machine& machine, platform::PollKind, bool idle) {
  if (quit_signals_.requested()) throw platform::ProgramEnd{0, ""};
  const uint64_t now = SDL_GetTicks64();
  if (!idle && now - last_pump_ms_ < kPumpIntervalMs) return;
  last_pump_ms_ = now;
  SDL_Event event;
  if (idle) {
    PresentIfDue(machine);
    tone_.PauseWhenDone();
    const int timeout = IdleTimeoutMs(machine);
    if (timeout < 0) {
      quit_signals_.WakeOnSignal();
      if (quit_signals_.requested()) throw platform::ProgramEnd{0, ""};
    }
    if (timeout != 0 && SDL_WaitEventTimeout(&event, timeout) != 0) HandleEvent(event, machine);
  }
  while (SDL_PollEvent(&event) != 0) HandleEvent(event, machine);
  PresentIfDue(machine);
}

int SdlHost::IdleTimeoutMs(platform::Machine& machine) {
  // Nothing is due before an input event: the program only polls the keyboard.
  int64_t timeout = -1;
  if (const std::optional<uint32_t> tick = machine.WakeTick()) {
    timeout = std::max<int64_t>(platform::TickStartMs(*tick) - TimeOfDayMs(), 0);
  }
  if (ScreenImageWaiting(machine)) {
    const auto since_present = static_cast<int64_t>(SDL_GetTicks64() - last_present_ms_);
    const int64_t until_present =
        std::max<int64_t>(static_cast<int64_t>(kPresentIntervalMs) - since_present, 1);
    timeout = timeout < 0 ? until_present : std::min(timeout, until_present);
  }
  // A tone still sounding: the device is stopped soon after it ends.
  if (tone_.playing()) timeout = timeout < 0 ? kToneCheckMs : std::min(timeout, kToneCheckMs);
  return static_cast<int>(std::min<int64_t>(timeout, kLongestSleepMs));
}

void SdlHost::HandleEvent(const SDL_Event& event, platform::Machine& machine) {
  switch (event.type) {
    case SDL_QUIT:
      throw platform::ProgramEnd{0, ""};
    case SDL_KEYDOWN:
      HandleKeyDown(event.key, machine);
      break;
    case SDL_KEYUP:
      suppress_text_ = false;
      break;
    case SDL_TEXTINPUT:
      if (suppress_text_) break;
      for (const BiosKey& key : TypedKeys(event.text.text)) {
        machine.PushKey(key.character, key.scan);
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw platform::ProgramEnd{0, ""};
      needs_redraw_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      needs_redraw_ = true;
      break;
    default:
      break;
  }
}

void SdlHost::HandleKeyDown(const SDL_KeyboardEvent& key, platform::Machine& machine) {
  const SDL_Keycode sym = key.keysym.sym;
  if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT)) {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    needs_redraw_ = true;
    suppress_text_ = true;
    return;
  }
  const auto bios_key = KeyDownKey(sym, key.keysym.mod);
  suppress_text_ = bios_key.has_value();
  if (bios_key) machine.PushKey(bios_key->character, bios_key->scan);
}

bool SdlHost::ScreenImageWaiting(platform::Machine& machine) const {
  return needs_redraw_ || platform::VgaOf(machine).generation() != presented_generation_;
}

void SdlHost::PresentIfDue(platform::Machine& machine) {
  if (!ScreenImageWaiting(machine) || SDL_GetTicks64() - last_present_ms_ < kPresentIntervalMs) {
    return;
  }
  Present(machine);
}

void SdlHost::Present(platform::Machine& machine) {
  const Repaint repaint = needs_redraw_ ? Repaint::kAll : Repaint::kChanges;
  presented_generation_ = platform::VgaOf(machine).generation();
  needs_redraw_ = false;
  last_present_ms_ = SDL_GetTicks64();
  platform::RenderScreenImage(machine, screen_image_);
  if (renderer_ == nullptr) {
    PresentOnSurface(repaint);
    return;
  }
  if (screen_texture_ == nullptr || screen_texture_height_ != screen_image_.height) {
    if (screen_texture_ != nullptr) SDL_DestroyTexture(screen_texture_);
    screen_texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                          screen_image_.width, screen_image_.height);
    if (screen_texture_ == nullptr) return;
    SDL_SetTextureScaleMode(screen_texture_, SDL_ScaleModeNearest);
    screen_texture_height_ = screen_image_.height;
  }
  SDL_UpdateTexture(screen_texture_, nullptr, screen_image_.pixels.data(),
                    screen_image_.width * static_cast<int>(sizeof(uint32_t)));
  DrawScaled();
  SDL_RenderPresent(renderer_);
}

SDL_Rect SdlHost::ShownRect(int out_w, int out_h, int image_height) const {
  const double aspect = options_.aspect == Aspect::kFourByThree
                            ? 4.0 / 3.0
                            : static_cast<double>(ega::kScreenWidth) / image_height;
  return FitRect(std::max(out_w, 1), std::max(out_h, 1), aspect);
}

void SdlHost::PresentOnSurface(Repaint repaint) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // a new one after a resize
  if (surface == nullptr) return;
  if (surface != painted_surface_) repaint = Repaint::kAll;
  painted_surface_ = surface;
  // The X server's usual format, painted straight into; any other through the canvas.
  const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888;
  if (!direct && (canvas_ == nullptr || canvas_->w != surface->w || canvas_->h != surface->h)) {
    if (canvas_ != nullptr) SDL_FreeSurface(canvas_);
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
    if (canvas_ == nullptr) return;
    repaint = Repaint::kAll;
  }
  SDL_Surface* target = direct ? surface : canvas_;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  const SDL_Rect shown = ShownRect(target->w, target->h, screen_image_.height);
  const WindowPixels pixels{static_cast<uint32_t*>(target->pixels), target->w, target->h,
                            static_cast<size_t>(target->pitch) / sizeof(uint32_t)};
  const std::vector<PixelRect> painted =
      painter_.Paint(screen_image_, PixelRect{shown.x, shown.y, shown.w, shown.h}, pixels, repaint);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (painted.empty()) return;
  std::vector<SDL_Rect> rects;
  rects.reserve(painted.size());
  for (const PixelRect& rect : painted) {
    rects.push_back(SDL_Rect{rect.x, rect.y, rect.w, rect.h});
    if (!direct) {
      SDL_Rect to = rects.back();  // the blit may change it
      SDL_BlitSurface(canvas_, &rects.back(), surface, &to);
    }
  }
  SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void SdlHost::DrawScaled() {
  const int image_height = screen_image_.height;
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const SDL_Rect shown = ShownRect(out_w, out_h, image_height);
  const int kx = std::max(1, (shown.w + ega::kScreenWidth - 1) / ega::kScreenWidth);
  const int ky = std::max(1, (shown.h + image_height - 1) / image_height);
  const int want_w = ega::kScreenWidth * kx, want_h = image_height * ky;
  const bool exact = want_w == shown.w && want_h == shown.h;
  if (!exact && SDL_RenderTargetSupported(renderer_) &&
      (enlarged_ == nullptr || enlarged_width_ != want_w || enlarged_height_ != want_h)) {
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                  want_w, want_h);
    enlarged_width_ = enlarged_ != nullptr ? want_w : 0;
    enlarged_height_ = enlarged_ != nullptr ? want_h : 0;
    if (enlarged_ != nullptr) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
  }
  // Whole multiples, or no render targets: nearest neighbour straight to the window.
  SDL_Texture* source = screen_texture_;
  if (!exact && enlarged_ != nullptr && SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
    SDL_RenderCopy(renderer_, screen_texture_, nullptr, nullptr);
    source = enlarged_;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, source, nullptr, &shown);
}

}  // namespace frontend
