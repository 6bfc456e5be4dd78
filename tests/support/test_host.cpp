#include "tests/support/test_host.h"

#include <stdexcept>

#include "platform/machine.h"

namespace scrview_test {

void TestHost::Service(platform::Machine& machine, platform::PollKind kind, bool) {
  ++now_ms_;
  if (kind == platform::PollKind::kKeyboard && !keys_.empty() && !machine.KeyWaiting()) {
    machine.PushKey(keys_.front().first, keys_.front().second);
    keys_.pop_front();
  }
  if (keys_.empty() && ++idle_polls_ > poll_limit_) {
    throw std::runtime_error("test host: the program still polls after its keys are used up");
  }
}

void TestHost::QueueText(const std::string& text) {
  for (char c : text) QueueKey(static_cast<uint8_t>(c));
}

}  // namespace scrview_test
