#pragma once
// The host of a run in a window: the screen in an SDL window, the keyboard,
// the speaker, and the time of day of the host.
//
// Scaling: the 640-pixel-wide screen is shown at 4:3 (or with square pixels).
// Stretching 350 rows to a window height that is no multiple of 350 with
// nearest-neighbour scaling would make some rows taller than others, and a
// plain linear stretch blurs every pixel. So the screen is first enlarged by
// whole numbers in each direction (nearest neighbour) to at least the size it
// is shown at, and that is then reduced smoothly to the shown size: rows stay
// even, and only the edges between pixels are softened, by less than a pixel.
// Where the shown size is a whole multiple (--no-aspect) the picture is exact.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "frontend/window_options.h"
#include "platform/host.h"
#include "platform/video/screen_image.h"
#include "screen_image_painter.h"
#include "sdl_quit_signals.h"
#include "sdl_tone.h"

namespace frontend {

class SdlHost : public platform::Host {
 public:
  // Opens the window; throws std::runtime_error when there is no display.
  explicit SdlHost(const WindowOptions& options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  int64_t TimeOfDayMs() override;
  void Service(platform::Machine& machine, platform::PollKind kind, bool idle) override;
  void Tone(int frequency_hz, int duration_ms) override;
  // The title becomes "PROGRAM – NAME", or the program's name alone (WindowTitle).
  void SetTitle(const std::string& name) override;

  // The name of the SDL renderer in use ("opengl", ...), or "software" where
  // the screen image is drawn on the processor into the window's surface.
  std::string renderer_name() const;

  // The display memory generation last shown in the window.
  uint64_t presented_generation() const { return presented_generation_; }

 private:
  void HandleEvent(const SDL_Event& event, platform::Machine& machine);
  void HandleKeyDown(const SDL_KeyboardEvent& key, platform::Machine& machine);
  // A screen image not shown yet: the first one, a redraw, or display memory that changed.
  bool ScreenImageWaiting(platform::Machine& machine) const;
  void PresentIfDue(platform::Machine& machine);
  void Present(platform::Machine& machine);
  // Where the screen image is shown in an output of that size: its shape, centred.
  SDL_Rect ShownRect(int out_w, int out_h, int image_height) const;
  void DrawScaled();
  // Without a GPU: the screen image scaled here into the window's surface, and only
  // what changed sent to the screen.
  void PresentOnSurface(Repaint repaint);
  // Milliseconds to sleep: until the tick at which the program sees the clock
  // move, the next due present, or the end of a tone; -1 for until an input
  // event, 0 for not at all.
  int IdleTimeoutMs(platform::Machine& machine);

  WindowOptions options_;
  SdlQuitSignals quit_signals_;  // before SDL starts, gone after it stops
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;       // none where the window's surface is drawn into
  SDL_Texture* screen_texture_ = nullptr;  // the screen image, one texel per pixel
  int screen_texture_height_ = 0;
  SDL_Texture* enlarged_ = nullptr;  // the screen image enlarged by whole numbers
  int enlarged_width_ = 0;
  int enlarged_height_ = 0;
  ScreenImagePainter painter_;
  SDL_Surface* painted_surface_ = nullptr;  // the window surface painted last
  // Where the window's surface has another pixel format: painted here, then
  // the changed rectangles converted into it.
  SDL_Surface* canvas_ = nullptr;
  platform::ScreenImage screen_image_;
  uint64_t presented_generation_ = 0;
  bool needs_redraw_ = true;  // not shown yet, or the window was resized or uncovered
  uint64_t last_present_ms_ = 0;
  uint64_t last_pump_ms_ = 0;
  std::string title_;
  bool suppress_text_ = false;  // the key press just handled also types text
  SdlTone tone_;
};

}  // namespace frontend
