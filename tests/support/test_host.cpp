#include "tests/support/test_host.h"

#include <stdexcept>

#include "platform/machine.h"

namespace scrview_test {

void TestHost::Service(platform::Machine& machine, platform::PollKind kind, bool) {
  ++now_ms_;
  const bool keyboard = kind == platform::PollKind::kKeyboard;
  if (keyboard && on_keyboard_poll_) on_keyboard_poll_();
  const bool paused = typing_ == Typing::kPassOverPollAfterKey && previous_poll_took_key_;
  if (keyboard && !keys_.empty() && !machine.KeyWaiting() && !paused) {
    machine.PushKey(keys_.front().first, keys_.front().second);
    keys_.pop_front();
  }
  // This poll takes the key that waits now, if any.
  previous_poll_took_key_ = keyboard && machine.KeyWaiting();
  if (keys_.empty() && ++idle_polls_ > poll_limit_) {
    throw std::runtime_error("test host: the program still polls after its keys are used up");
  }
}

void TestHost::QueueText(const std::string& text) {
  for (char c : text) QueueKey(static_cast<uint8_t>(c));
}

}  // namespace scrview_test
