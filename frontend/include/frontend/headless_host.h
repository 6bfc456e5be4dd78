#pragma once
// The host of a headless run: no window, no sound, a virtual clock and a key
// script; it keeps what it is told of the screen's host file. The clock
// moves 1 ms at every keyboard poll and every clock read (every Service
// call) and at nothing else, so a run is exactly repeatable.
//
// The script moves on at those calls: a key is typed at the first keyboard
// poll that finds the ring empty, and that poll is the key's own (the token
// after it is looked at from the next call on). A poll that directly follows
// a poll that took a key is passed over: it may be a program emptying the
// buffer after the key that ended a control, which would swallow the next
// key before any control saw it; a wait ends at the first call
// at or after its end; a snapshot is taken at the first call that reaches it.
// A snapshot that directly follows a key waits besides for the first keyboard
// poll that finds the ring empty after that key was read, passing over the
// same polls as a key (so it shows the screen as a next key would find it),
// or for the program's end (FinishScript) when that comes first.
// When the script is used up and the program still polls an empty keyboard
// 60 s of machine time later, the run ends with status 2.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/key_script.h"
#include "platform/host.h"

namespace frontend {

inline constexpr int64_t kDefaultStartMs = 12 * 3600 * 1000;
inline constexpr int64_t kUsedUpLimitMs = 60 * 1000;

class HeadlessHost : public platform::Host {
 public:
  explicit HeadlessHost(std::vector<ScriptStep> script, int64_t start_ms = kDefaultStartMs);

  int64_t TimeOfDayMs() override;
  void Service(platform::Machine& machine, platform::PollKind kind, bool idle) override;
  void Tone(int frequency_hz, int duration_ms) override;
  void SetScreenFile(const std::optional<std::string>& host_path) override;

  int tones() const { return tones_; }
  // Every host file the machine said the screen shows, in order (none: the
  // screen was wiped).
  const std::vector<std::optional<std::string>>& screen_files() const { return screen_files_; }
  // Machine time since the start of the run.
  int64_t elapsed_ms() const { return elapsed_ms_; }
  bool script_done() const { return next_step_ >= script_.size(); }

  // At the program's end, before the display is restored: takes a snapshot
  // that still waits for the program to deal with the key before it, and the
  // snapshots right behind it.
  void FinishScript(platform::Machine& machine);

 private:
  // Does the steps that are due; false when the current one must wait.
  bool DoStep(platform::Machine& machine, platform::PollKind kind);
  void RunDueSteps(platform::Machine& machine, platform::PollKind kind);
  // The current step is a snapshot right after a key.
  bool SnapWaitsForTheKey() const;
  // This poll may type a key: a keyboard poll that finds the ring empty, not
  // right after the poll that took the last key.
  bool ReadyForKey(platform::Machine& machine, platform::PollKind kind) const;

  std::vector<ScriptStep> script_;
  size_t next_step_ = 0;
  int64_t start_ms_;
  int64_t elapsed_ms_ = 0;
  int64_t step_started_ms_ = 0;  // when the current step became current
  bool key_typed_now_ = false;   // a key used up this call
  bool previous_poll_took_key_ = false;
  int tones_ = 0;
  std::vector<std::optional<std::string>> screen_files_;
};

}  // namespace frontend
