/*
 * Blocks SIGINT and SIGTERM for the constructing thread and has a helper thread collect them,
 * until the destructor stops it and restores the old mask.
 */
#include "frontend/sdl_quit_signals.h"

#include <SDL.h>

namespace frontend {

SdlQuitSignals::SdlQuitSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  // Blocked before the thread starts, because it inherits the mask and sigwait needs its signals
  // blocked.
  if (pthread_sigmask(SIG_BLOCK, &signals_, &saved_mask_) != 0) return;
  started_ = pthread_create(&thread_, nullptr, &SdlQuitSignals::Wait, this) == 0;
  // Without the thread the signals keep their usual effect.
  if (!started_) pthread_sigmask(SIG_SETMASK, &saved_mask_, nullptr);
}

SdlQuitSignals::~SdlQuitSignals() {
  if (!started_) return;
  // Set before the signal, so that the woken loop ends without reporting a quit.
  stopping_ = true;
  pthread_kill(thread_, SIGTERM);
  pthread_join(thread_, nullptr);
  pthread_sigmask(SIG_SETMASK, &saved_mask_, nullptr);
}

void* SdlQuitSignals::Wait(void* self) {
  auto& quit = *static_cast<SdlQuitSignals*>(self);
  int signal_number = 0;
  while (sigwait(&quit.signals_, &signal_number) == 0 && !quit.stopping_) {
    quit.requested_ = true;
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  }
  return nullptr;
}

}  // namespace frontend
