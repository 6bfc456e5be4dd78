#pragma once
// The speaker: a square wave through the host's sound, opened on the first
// tone. No sound device is no error: tones are then silent.
#include <SDL.h>

#include <cstdint>

#include "frontend/window_options.h"

namespace frontend {

class SdlTone {
 public:
  explicit SdlTone(Sound sound) : sound_(sound) {}
  ~SdlTone();
  SdlTone(const SdlTone&) = delete;
  SdlTone& operator=(const SdlTone&) = delete;

  // Sounds `frequency_hz` for `duration_ms` after what is still sounding.
  void Play(int frequency_hz, int duration_ms);
  // Stops the device once the tones are over, so that silence costs nothing.
  void PauseWhenDone();
  // The device runs: a tone sounds, or it is over and the device not stopped yet.
  bool playing() const { return playing_; }

 private:
  static void Fill(void* self, Uint8* stream, int bytes);
  bool Open();

  Sound sound_;
  SDL_AudioDeviceID device_ = 0;
  bool open_failed_ = false;
  bool playing_ = false;
  int rate_hz_ = 0;
  // Shared with the sound thread, under the device lock.
  int64_t samples_left_ = 0;
  double phase_ = 0;  // 0 to 1 within one period
  double phase_step_ = 0;
};

}  // namespace frontend
