// What a waiting program lets the host sleep through: a program that only
// polls the keyboard sees nothing change until input comes; one that reads
// the clock in its wait sees the next tick.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/machine.h"
#include "tests/support/test_host.h"

namespace {

// What the machine told the host at one idle Service call.
struct IdleCall {
  platform::PollKind kind;
  std::optional<uint32_t> wake_tick;
  uint32_t seen_tick;  // the tick the program read last
};

class RecordingHost : public scrview_test::TestHost {
 public:
  void Service(platform::Machine& machine, platform::PollKind kind, bool idle) override {
    if (idle) calls.push_back({kind, machine.WakeTick(), seen_tick});
    TestHost::Service(machine, kind, idle);
    // The clock a read after this call shows.
    if (kind == platform::PollKind::kClock) seen_tick = platform::MsToTicks(TimeOfDayMs());
  }
  std::vector<IdleCall> calls;
  uint32_t seen_tick = 0xFFFFFFFF;  // none yet
};

class IdleWaitTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Boot(host_, {}); }
  void TearDown() override { platform::ShutdownMachine(); }
  RecordingHost host_;
};

constexpr int kPolls = 300;  // a few ticks of machine time

TEST_F(IdleWaitTest, OnlyAWaitThatReadsTheClockWakesAtTheNextTick) {
  struct Row {
    std::string wait;
    std::function<void()> program;
    bool wakes_at_ticks;
  };
  const std::vector<Row> rows = {
      {"the key poll alone",
       [] {
         for (int i = 0; i < kPolls; ++i) platform::PollKey();
       },
       false},
      {"a watch on the keyboard ring",
       [] {
         for (int i = 0; i < kPolls; ++i) platform::KeyboardIdlePoll();
       },
       false},
      {"the clock alone",
       [] {
         for (int i = 0; i < kPolls; ++i) platform::Clock();
       },
       true},
      {"key polls between clock reads",
       [] {
         for (int i = 0; i < kPolls; ++i) {
           platform::Clock();
           platform::PollKey();
         }
       },
       true},
      {"a few key polls to each clock read",
       [] {
         for (int i = 0; i < kPolls; ++i) {
           platform::Clock();
           for (int k = 0; k < 4; ++k) platform::PollKey();
         }
       },
       true},
  };
  for (const Row& row : rows) {
    host_.calls.clear();
    row.program();
    ASSERT_FALSE(host_.calls.empty()) << row.wait;
    for (const IdleCall& call : host_.calls) {
      if (row.wakes_at_ticks) {
        ASSERT_TRUE(call.wake_tick.has_value()) << row.wait;
        EXPECT_EQ(*call.wake_tick, call.seen_tick + 1) << row.wait;
      } else {
        EXPECT_FALSE(call.wake_tick.has_value()) << row.wait << ": wakes at " << *call.wake_tick;
      }
    }
  }
}

TEST_F(IdleWaitTest, AKeyWaitAfterOneClockReadSoonWaitsForInputOnly) {
  platform::Clock();
  for (int i = 0; i < platform::Machine::kKeyPollsOfAClockWait; ++i) platform::PollKey();
  host_.calls.clear();
  for (int i = 0; i < kPolls; ++i) platform::PollKey();
  ASSERT_FALSE(host_.calls.empty());
  for (const IdleCall& call : host_.calls) EXPECT_FALSE(call.wake_tick.has_value());
}

TEST_F(IdleWaitTest, AKeyThatArrivesEndsNothingOfTheClocksWatch) {
  // A key typed into a clock wait: the wait still watches the clock.
  host_.QueueKey('a');
  for (int i = 0; i < kPolls; ++i) {
    platform::Clock();
    platform::PollKey();
  }
  for (const IdleCall& call : host_.calls) EXPECT_TRUE(call.wake_tick.has_value());
}

// A wait on the clock that says when it ends lets the host sleep through the
// ticks before; it never wakes the program later than the tick at which its
// own test of the clock comes true.
TEST_F(IdleWaitTest, AWaitThatSaysItsEndSleepsUntilTheTickThatEndsIt) {
  struct Row {
    int64_t start_ms;
    float seconds;
  };
  const Row rows[] = {
      {0, 0.1f},                 // just after midnight
      {12 * 3600 * 1000, 0.1f},  // the blink of the cursor
      {12 * 3600 * 1000 + 37, 0.1f},
      {12 * 3600 * 1000, 0.5f},    // a picture of the slide show
      {86399 * 1000 - 500, 0.1f},  // where the clock is coarsest
      {86399 * 1000 - 500 + 21, 0.25f},
  };
  for (const Row& row : rows) {
    RecordingHost host;
    host.Advance(row.start_ms - host.now_ms());
    platform::Boot(host, {});
    const float started = platform::Clock();
    platform::WakeAtClock(started + row.seconds);
    uint32_t ends_at = 0;
    while (platform::Clock() - started < row.seconds) {
      platform::PollKey();
    }
    ends_at = platform::MsToTicks(host.TimeOfDayMs());
    ASSERT_FALSE(host.calls.empty()) << row.start_ms;
    for (const IdleCall& call : host.calls) {
      ASSERT_TRUE(call.wake_tick.has_value()) << row.start_ms << " + " << row.seconds;
      // Asleep through the ticks before the end, but not past it.
      EXPECT_LE(*call.wake_tick, ends_at) << row.start_ms << " + " << row.seconds;
      EXPECT_GE(*call.wake_tick + 1, ends_at) << row.start_ms << " + " << row.seconds;
    }
  }
}

TEST_F(IdleWaitTest, TheEndOfAWaitIsForgottenOnceReachedOrAtAKey) {
  const float started = platform::Clock();
  platform::WakeAtClock(started + 5.0f);
  host_.QueueKey('a');
  while (platform::PollKey().empty()) platform::Clock();
  // A wait on the clock after the key, without an end given: the next tick.
  host_.calls.clear();
  for (int i = 0; i < kPolls; ++i) {
    platform::Clock();
    platform::PollKey();
  }
  ASSERT_FALSE(host_.calls.empty());
  for (const IdleCall& call : host_.calls) EXPECT_EQ(*call.wake_tick, call.seen_tick + 1);
}

}  // namespace
