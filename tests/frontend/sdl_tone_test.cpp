// The speaker opens the sound device at the first tone and never when muted,
// so that a window that sounds nothing costs no sound device at all.
#include "sdl_tone.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using frontend::SdlTone;
using frontend::Sound;

class SdlToneTest : public ::testing::Test {
 protected:
  // A sound device that every machine has: SDL's silent one.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
  static bool SoundStarted() { return SDL_WasInit(SDL_INIT_AUDIO) != 0; }
};

TEST_F(SdlToneTest, TheDeviceOpensAtTheFirstToneAndNeverWhenMuted) {
  struct Row {
    Sound sound;
    int frequency_hz, duration_ms;
    bool opens;
  };
  const Row rows[] = {
      {Sound::kOn, 5000, 55, true},
      {Sound::kMuted, 5000, 55, false},
      {Sound::kOn, 0, 55, false},  // nothing to sound
      {Sound::kOn, 5000, 0, false},
  };
  for (const Row& row : rows) {
    const auto name = ::testing::Message()
                      << (row.sound == Sound::kMuted ? "muted " : "") << row.frequency_hz
                      << " Hz for " << row.duration_ms << " ms";
    {
      SdlTone tone(row.sound);
      EXPECT_FALSE(SoundStarted()) << name << ": before any tone";
      tone.Play(row.frequency_hz, row.duration_ms);
      EXPECT_EQ(SoundStarted(), row.opens) << name;
      EXPECT_EQ(tone.playing(), row.opens) << name;
    }
    EXPECT_FALSE(SoundStarted()) << name << ": after the speaker went";
  }
}

}  // namespace
