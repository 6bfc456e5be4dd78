/*
 * Produces a square wave on SDL's sound thread from a count of samples still to play. Play opens
 * the device on first use, raises that count and starts the device; Fill uses it up and writes
 * silence once it is 0; PauseWhenDone, called from outside, then stops the device. SDL holds the
 * device lock while it runs Fill, so only the other methods lock.
 */
#include "sdl_tone.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace frontend {
namespace {
constexpr int16_t kAmplitude = 3000;       // quiet: the speaker was no hi-fi
constexpr int64_t kLongestQueueMs = 2000;  // tones beyond this are dropped

// Sound libraries complain on standard error when the host has no sound
// card; a missing card only means silent tones, so they are kept quiet
// while the device is opened.
class QuietStandardError {
 public:
  // The redirection holds for the whole process, other threads included. If dup fails nothing is
  // redirected, as there would be no way back.
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    if (null_fd >= 0) close(null_fd);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace

SdlTone::~SdlTone() {
  // Closing comes first: after it Fill no longer runs on this object.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (device_ != 0 || open_failed_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlTone::Open() {
  if (device_ != 0) return true;
  if (open_failed_ || sound_ == Sound::kMuted) return false;
  // Set before the early returns, so that a failed open is not tried again at the next tone.
  open_failed_ = true;  // until proven otherwise
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlTone::Fill;
  want.userdata = this;
  SDL_AudioSpec got{};
  // Only the rate may differ from the request, so Fill can rely on 16-bit mono samples.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return false;
  rate_hz_ = got.freq;
  open_failed_ = false;
  return true;
}

void SdlTone::Play(int frequency_hz, int duration_ms) {
  if (frequency_hz <= 0 || duration_ms <= 0 || !Open()) return;
  SDL_LockAudioDevice(device_);
  phase_step_ = static_cast<double>(frequency_hz) / rate_hz_;
  // At 48000 Hz, 250 ms adds 12000 samples, and the total stops at 96000.
  samples_left_ = std::min<int64_t>(samples_left_ + int64_t{duration_ms} * rate_hz_ / 1000,
                                    kLongestQueueMs * rate_hz_ / 1000);
  SDL_UnlockAudioDevice(device_);
  if (!playing_) {
    SDL_PauseAudioDevice(device_, 0);
    playing_ = true;
  }
}

void SdlTone::PauseWhenDone() {
  if (!playing_) return;
  SDL_LockAudioDevice(device_);
  const bool done = samples_left_ == 0;
  SDL_UnlockAudioDevice(device_);
  if (done) {
    SDL_PauseAudioDevice(device_, 1);
    playing_ = false;
  }
}

void SdlTone::Fill(void* self, Uint8* stream, int bytes) {
  auto& tone = *static_cast<SdlTone*>(self);
  auto* out = reinterpret_cast<int16_t*>(stream);
  const int samples = bytes / static_cast<int>(sizeof(int16_t));
  for (int i = 0; i < samples; ++i) {
    if (tone.samples_left_ > 0) {
      out[i] = tone.phase_ < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
      tone.phase_ += tone.phase_step_;
      if (tone.phase_ >= 1.0) tone.phase_ -= 1.0;
      --tone.samples_left_;
    } else {
      out[i] = 0;
    }
  }
}

}  // namespace frontend
