// The keyboard buffer read in place: the key stored last, the oldest key
// taken, the wait for a key and the emptying of the buffer.
#include "sluzby/key_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/bios.h"
#include "platform/machine.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/screen_reader.h"

namespace {

using Keys = std::vector<std::pair<uint8_t, uint8_t>>;  // (character, scan code)

class KeyBufferTest : public scrview_test::MachineTest {
 protected:
  // Every key still waiting, oldest first, taken through the key poll.
  static std::string Drain() {
    std::string keys;
    for (std::string key = platform::PollKey(); !key.empty(); key = platform::PollKey()) {
      keys += key;
    }
    return keys;
  }
  uint16_t Tail() { return machine_->PeekWord(0x41C); }
};

TEST_F(KeyBufferTest, ReportsTheNewestKeyTakesTheOldestAndEmptiesOnRequest) {
  struct Case {
    const char* what;
    Keys read_before;  // stored and taken through the key poll before the call
    Keys waiting;      // stored before the call
    Keys typed;        // typed by the host at keyboard polls that find the ring empty
    std::string mode;
    int scan, code;
    std::string key;
    std::string left;  // the keys the key poll gets afterwards
  };
  // clang-format off
  const Case cases[] = {
      {"empty mode, empty buffer: the key stored last, read long ago", {{'a', 0x1E}}, {}, {}, "", 0x1E, 'a', "", ""},
      {"empty mode, three waiting: the newest reported, the oldest taken", {}, {{'a', 0x1E}, {'b', 0x30}, {'c', 0x2E}}, {}, "", 0x2E, 'c', "a", "bc"},
      {"W with an empty buffer waits for the next key stroke", {{'a', 0x1E}}, {}, {{'q', 0x10}}, "W", 0x10, 'q', "q", ""},
      {"a lower-case w waits as W", {}, {}, {{'\r', 0x1C}}, "xw", 0x1C, '\r', "\r", ""},
      {"W with a key waiting does not wait", {}, {{'z', 0x2C}}, {{'q', 0x10}}, "W", 0x2C, 'z', "z", "q"},
      {"wr with three waiting: the newest reported, the oldest taken, the others thrown away", {}, {{'a', 0x1E}, {'b', 0x30}, {'c', 0x2E}}, {}, "wr", 0x2E, 'c', "a", ""},
      {"R keeps the keys typed after the tail was read", {}, {}, {{'x', 0x2D}, {'y', 0x15}}, "R", 0, 0, "x", "y"},
      {"an extended key: code 0, the key as 0 and the scan code", {}, {{0x00, 0x48}}, {}, "", 0x48, 0x00, std::string("\0\x48", 2), ""},
      {"a grey key of an enhanced keyboard: code E0h", {}, {{0xE0, 0x4B}}, {}, "", 0x4B, 0xE0, std::string("\0\x4B", 2), ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << ": mode '" << c.mode << "'");
    machine_ = &Reboot(machine_->config());
    for (const auto& [character, scan] : c.read_before) {
      machine_->PushKey(character, scan);
      platform::PollKey();
    }
    for (const auto& [character, scan] : c.waiting) machine_->PushKey(character, scan);
    for (const auto& [character, scan] : c.typed) host_.QueueKey(character, scan);
    float scan = -1, code = -1;
    std::string key = "unset";
    sluzby::ReadKeyBuffer(scan, code, key, c.mode);
    EXPECT_EQ(scan, static_cast<float>(c.scan));
    EXPECT_EQ(code, static_cast<float>(c.code));
    EXPECT_EQ(scrview_test::Printable(key), scrview_test::Printable(c.key));
    EXPECT_EQ(scrview_test::Printable(Drain()), scrview_test::Printable(c.left));
  }
}

TEST_F(KeyBufferTest, TailAtTheRingsStartReportsTheLastSlot) {
  // Fifteen keys in and out leave head and tail on the last slot; the next key
  // goes there and the tail wraps to the start.
  for (int i = 0; i < 15; ++i) {
    machine_->PushKey('.', 0x34);
    platform::PollKey();
  }
  ASSERT_EQ(Tail(), 0x3C);
  machine_->PushKey('m', 0x32);
  ASSERT_EQ(Tail(), 0x1E);
  float scan = 0, code = 0;
  std::string key;
  sluzby::ReadKeyBuffer(scan, code, key, "");
  EXPECT_EQ(scan, 0x32);
  EXPECT_EQ(code, 'm');
  EXPECT_EQ(key, "m");
}

// The wait of W: every look at the tail that finds nothing new is a keyboard
// poll at which the host may sleep.
class CountingHost : public platform::Host {
 public:
  int64_t TimeOfDayMs() override { return 12 * 3600 * 1000; }
  void Service(platform::Machine& machine, platform::PollKind kind, bool idle) override {
    if (kind != platform::PollKind::kKeyboard) return;
    ++polls;
    if (idle) ++idle_polls;
    if (polls == kTypeAt) machine.PushKey('k', 0x25);
  }
  void Tone(int, int) override {}

  static constexpr int kTypeAt = 50;
  int polls = 0;
  int idle_polls = 0;
};

TEST_F(KeyBufferTest, WaitLetsTheHostSleepWhileNothingComes) {
  CountingHost counting;
  platform::Boot(counting, machine_->config());
  float scan = 0, code = 0;
  std::string key;
  sluzby::ReadKeyBuffer(scan, code, key, "W");
  EXPECT_EQ(key, "k");
  EXPECT_GE(counting.polls, CountingHost::kTypeAt);
  EXPECT_GE(counting.idle_polls, CountingHost::kTypeAt - 5);
  platform::ShutdownMachine();
}

}  // namespace
