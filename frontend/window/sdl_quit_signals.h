#pragma once
// SIGINT and SIGTERM end a window run as closing the window does, even while
// the window sleeps until its next input event: SDL's own handlers only note
// the signal for the next time events are pumped, which a window that waits
// for a key may never reach.
//
// A handler of ours notes the request, which the window sees at its next
// Service call. For the sleeps that only an input event ends, a thread that
// waits for the signals (started before the first such sleep, so that the
// start of the window stays single-threaded) pushes a quit event that wakes
// the window.
#include <pthread.h>
#include <signal.h>

#include <atomic>

namespace frontend {

class SdlQuitSignals {
 public:
  // Before SDL starts, so that SDL leaves the signals to us.
  SdlQuitSignals();
  ~SdlQuitSignals();
  SdlQuitSignals(const SdlQuitSignals&) = delete;
  SdlQuitSignals& operator=(const SdlQuitSignals&) = delete;

  // A signal came.
  bool requested() const { return requested_.load(std::memory_order_relaxed); }
  // Before a sleep that only an input event ends: from now on a signal also
  // wakes the window with a quit event. A signal that came while the thread
  // started is seen by requested() after this.
  void WakeOnSignal();

 private:
  static void Handle(int signal_number);
  static void* Wait(void* self);

  sigset_t signals_{};
  sigset_t saved_mask_{};
  struct sigaction saved_int_ {};
  struct sigaction saved_term_ {};
  bool handlers_installed_ = false;
  pthread_t thread_{};
  std::atomic<bool> waiting_{false};  // the thread runs
  std::atomic<bool> stopping_{false};
  std::atomic<bool> requested_{false};
};

}  // namespace frontend
