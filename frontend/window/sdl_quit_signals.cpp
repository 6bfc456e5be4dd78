#include "sdl_quit_signals.h"

#include <SDL.h>

namespace frontend {
namespace {

// The one window's signals; a handler has no other way to find them.
SdlQuitSignals* g_quit_signals = nullptr;

}  // namespace

SdlQuitSignals::SdlQuitSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  g_quit_signals = this;
  struct sigaction action {};
  action.sa_handler = &SdlQuitSignals::Handle;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  handlers_installed_ = sigaction(SIGINT, &action, &saved_int_) == 0 &&
                        sigaction(SIGTERM, &action, &saved_term_) == 0;
}

SdlQuitSignals::~SdlQuitSignals() {
  if (waiting_) {
    stopping_ = true;
    pthread_kill(thread_, SIGTERM);
    pthread_join(thread_, nullptr);
    pthread_sigmask(SIG_SETMASK, &saved_mask_, nullptr);
  }
  if (handlers_installed_) {
    sigaction(SIGINT, &saved_int_, nullptr);
    sigaction(SIGTERM, &saved_term_, nullptr);
  }
  g_quit_signals = nullptr;
}

void SdlQuitSignals::WakeOnSignal() {
  if (waiting_ || !handlers_installed_) return;
  // Blocked here, the signals go to the waiting thread; threads that were
  // there before (the sound's) still run the handler, which passes them on.
  if (pthread_sigmask(SIG_BLOCK, &signals_, &saved_mask_) != 0) return;
  if (pthread_create(&thread_, nullptr, &SdlQuitSignals::Wait, this) != 0) {
    pthread_sigmask(SIG_SETMASK, &saved_mask_, nullptr);
    return;
  }
  waiting_ = true;
}

void SdlQuitSignals::Handle(int) {
  SdlQuitSignals* quit = g_quit_signals;
  if (quit == nullptr) return;
  quit->requested_ = true;
  if (quit->waiting_) pthread_kill(quit->thread_, SIGTERM);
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
