#include "frontend/headless_host.h"

#include "platform/errors.h"
#include "platform/machine.h"
#include "screenshot.h"

namespace frontend {
namespace {
constexpr int64_t kMsPerDay = 86400000;
}  // namespace

HeadlessHost::HeadlessHost(std::vector<ScriptStep> script, int64_t start_ms)
    : script_(std::move(script)), start_ms_(start_ms) {}

int64_t HeadlessHost::TimeOfDayMs() { return (start_ms_ + elapsed_ms_) % kMsPerDay; }

void HeadlessHost::Tone(int, int) { ++tones_; }

void HeadlessHost::SetScreenFile(const std::optional<std::string>& host_path) {
  screen_files_.push_back(host_path);
}

bool HeadlessHost::DoStep(platform::Machine& machine, platform::PollKind kind) {
  const ScriptStep& step = script_[next_step_];
  switch (step.kind) {
    case ScriptStep::Kind::kKey:
      if (!ReadyForKey(machine, kind)) return false;
      machine.PushKey(step.key.character, step.key.scan);
      key_typed_now_ = true;
      return true;
    case ScriptStep::Kind::kWait:
      return elapsed_ms_ - step_started_ms_ >= step.wait_ms;
    case ScriptStep::Kind::kSnap:
      // Right after a key: once the program has dealt with it, that is at the
      // poll that would type a next key.
      if (SnapWaitsForTheKey() && !ReadyForKey(machine, kind)) return false;
      WriteScreenshot(machine, step.snap_file);
      return true;
  }
  return false;
}

bool HeadlessHost::SnapWaitsForTheKey() const {
  return !script_done() && script_[next_step_].kind == ScriptStep::Kind::kSnap && next_step_ > 0 &&
         script_[next_step_ - 1].kind == ScriptStep::Kind::kKey;
}

bool HeadlessHost::ReadyForKey(platform::Machine& machine, platform::PollKind kind) const {
  return kind == platform::PollKind::kKeyboard && !machine.KeyWaiting() && !previous_poll_took_key_;
}

void HeadlessHost::FinishScript(platform::Machine& machine) {
  if (!SnapWaitsForTheKey()) return;
  // The snapshots right behind it are due at the same moment.
  while (!script_done() && script_[next_step_].kind == ScriptStep::Kind::kSnap) {
    WriteScreenshot(machine, script_[next_step_].snap_file);
    ++next_step_;
  }
}

void HeadlessHost::Service(platform::Machine& machine, platform::PollKind kind, bool) {
  ++elapsed_ms_;
  key_typed_now_ = false;
  RunDueSteps(machine, kind);
  // This poll takes a key when one waits now: the poll right after it may be
  // a program emptying the buffer, which must not swallow the next key.
  previous_poll_took_key_ = kind == platform::PollKind::kKeyboard && machine.KeyWaiting();
}

void HeadlessHost::RunDueSteps(platform::Machine& machine, platform::PollKind kind) {
  while (!script_done() && !key_typed_now_) {
    if (!DoStep(machine, kind)) return;
    ++next_step_;
    // The next step's time starts with the next call after a key, now otherwise.
    step_started_ms_ = key_typed_now_ ? elapsed_ms_ + 1 : elapsed_ms_;
  }
  if (!script_done() || key_typed_now_) return;
  if (kind == platform::PollKind::kKeyboard && !machine.KeyWaiting() &&
      elapsed_ms_ - step_started_ms_ >= kUsedUpLimitMs) {
    throw platform::ProgramEnd{
        2, "the key script is used up and the program has waited 60 s for another key"};
  }
}

}  // namespace frontend
