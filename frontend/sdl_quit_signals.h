#pragma once
// SIGINT and SIGTERM end a window run as closing the window does, even while
// the window sleeps until its next input event: SDL's own handlers only note
// the signal for the next time events are pumped, which a window that waits
// for a key may never reach. Here the signals are taken by a thread of their
// own, which sleeps in sigwait, notes the request and pushes a quit event
// that wakes the window.
#include <pthread.h>
#include <signal.h>

#include <atomic>

namespace frontend {

class SdlQuitSignals {
 public:
  // Before SDL starts: its threads then keep the signals blocked too.
  SdlQuitSignals();
  ~SdlQuitSignals();
  SdlQuitSignals(const SdlQuitSignals&) = delete;
  SdlQuitSignals& operator=(const SdlQuitSignals&) = delete;

  // A signal came: also before SDL could take the quit event.
  bool requested() const { return requested_.load(std::memory_order_relaxed); }

 private:
  static void* Wait(void* self);

  sigset_t signals_{};
  sigset_t saved_mask_{};
  pthread_t thread_{};
  bool started_ = false;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> requested_{false};
};

}  // namespace frontend
