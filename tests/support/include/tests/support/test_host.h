#pragma once
// The smallest host a test needs: a virtual clock that moves 1 ms at every
// keyboard poll and clock read, keys typed one at a time whenever the
// keyboard ring is empty, a count of the tones sounded and a record of the
// host files the screen was said to show.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace scrview_test {

// When a queued key may be typed.
enum class Typing {
  // at every keyboard poll that finds the ring empty;
  kEveryEmptyPoll,
  // as the headless runner of scrview types: not at the keyboard poll right
  // after one that took a key (it may be a control emptying the buffer as it
  // ends, which must not swallow the next key); a clock read between the two
  // polls ends that pause.
  kPassOverPollAfterKey,
};

class TestHost : public platform::Host {
 public:
  explicit TestHost(int64_t start_ms = 12 * 3600 * 1000) : now_ms_(start_ms) {}

  int64_t TimeOfDayMs() override { return now_ms_ % 86400000; }
  void Service(platform::Machine& machine, platform::PollKind kind, bool idle) override;
  void Tone(int, int) override { ++tones_; }
  void SetScreenFile(const std::optional<std::string>& host_path) override {
    screen_files_.push_back(host_path);
  }

  // Queues a key (character, scan code) to be typed at an empty-ring poll.
  void QueueKey(uint8_t character, uint8_t scan = 0) { keys_.emplace_back(character, scan); }
  // Queues each byte of `text` as an ordinary key.
  void QueueText(const std::string& text);
  // Fails the test (throws) after this many polls with nothing left to type,
  // so a control that never ends cannot hang a test.
  void set_poll_limit(int64_t polls) { poll_limit_ = polls; }
  void set_typing(Typing typing) { typing_ = typing; }
  // Called at every keyboard poll before a key is typed: a look at the
  // screen while a control waits (a blinking cursor, say).
  void set_on_keyboard_poll(std::function<void()> look) { on_keyboard_poll_ = std::move(look); }

  int tones() const { return tones_; }
  int64_t now_ms() const { return now_ms_; }
  void Advance(int64_t ms) { now_ms_ += ms; }
  bool keys_left() const { return !keys_.empty(); }
  // Every host file the machine said the screen shows, in order.
  const std::vector<std::optional<std::string>>& screen_files() const { return screen_files_; }

 private:
  int64_t now_ms_;
  std::deque<std::pair<uint8_t, uint8_t>> keys_;
  int tones_ = 0;
  std::vector<std::optional<std::string>> screen_files_;
  int64_t idle_polls_ = 0;
  Typing typing_ = Typing::kEveryEmptyPoll;
  bool previous_poll_took_key_ = false;
  int64_t poll_limit_ = 10'000'000;
  std::function<void()> on_keyboard_poll_;
};

}  // namespace scrview_test
