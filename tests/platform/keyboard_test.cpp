// The BIOS keyboard ring and the key poll; the clock's ticks.
#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/machine.h"
#include "tests/support/machine_fixture.h"

namespace {

using scrview_test::MachineTest;

class KeyboardTest : public MachineTest {};

TEST_F(KeyboardTest, RingHoldsFifteenKeysAndDropsTheSixteenth) {
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(machine_->PushKey(static_cast<uint8_t>('a' + i), 0));
  EXPECT_FALSE(machine_->PushKey('z', 0));
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(platform::PollKey(), std::string(1, static_cast<char>('a' + i)));
  EXPECT_EQ(platform::PollKey(), "");
}

TEST_F(KeyboardTest, HeadAndTailWrapAroundTheRing) {
  for (int round = 0; round < 40; ++round) {
    const char key = static_cast<char>('A' + round % 26);
    ASSERT_TRUE(machine_->PushKey(static_cast<uint8_t>(key), 0x10));
    ASSERT_EQ(platform::PollKey(), std::string(1, key)) << "round " << round;
  }
  const uint16_t head = machine_->PeekWord(0x41A);
  EXPECT_GE(head, 0x1E);
  EXPECT_LT(head, 0x3E);
  EXPECT_EQ(head, machine_->PeekWord(0x41C));
}

TEST_F(KeyboardTest, ExtendedKeysComeAsZeroAndScanCode) {
  struct Row {
    uint8_t character, scan;
    std::string poll;
  };
  const Row rows[] = {
      {0xE0, 0x48, std::string("\0\x48", 2)},  // grey Up of an enhanced keyboard
      {0x00, 0x48, std::string("\0\x48", 2)},  // keypad Up
      {0x00, 0x3D, std::string("\0\x3D", 2)},  // F3
      {0xE0, 0x00, std::string("\xE0", 1)},    // a typed character E0h, no scan code
      {0x0D, 0x1C, std::string("\r", 1)},
  };
  for (const Row& r : rows) {
    machine_->PushKey(r.character, r.scan);
    EXPECT_EQ(platform::PollKey(), r.poll) << int{r.character} << "/" << int{r.scan};
  }
}

TEST_F(KeyboardTest, GreyKeyIsStoredInTheRingWithE0) {
  machine_->PushKey(0xE0, 0x4B);
  const uint16_t head = machine_->PeekWord(0x41A);
  EXPECT_EQ(machine_->Peek(0x400 + head), 0xE0);
  EXPECT_EQ(machine_->Peek(0x400 + head + 1), 0x4B);
}

TEST_F(KeyboardTest, ClockCountsTicksFromMidnightAndKeepsTheTickCount) {
  host_.Advance(-host_.now_ms());  // midnight
  EXPECT_FLOAT_EQ(platform::Clock(), 0.0f);
  host_.Advance(3600 * 1000);
  const float hour = platform::Clock();
  EXPECT_NEAR(hour, 3600.0f, 0.06f);
  const uint32_t ticks = machine_->PeekWord(0x46C) | uint32_t{machine_->PeekWord(0x46E)} << 16;
  EXPECT_EQ(ticks, 65543u);  // 18.2065 ticks a second
}

// The count at 0040:006C is the clock's, whenever it is read: also after
// time went by without any clock read.
TEST_F(KeyboardTest, TheTickCountInMemoryShowsTheClockOfTheMomentItIsRead) {
  const int64_t rows[] = {0, 54, 55, 3600 * 1000, 12 * 3600 * 1000 + 1, 86399999};
  for (const int64_t ms : rows) {
    host_.Advance(ms - host_.now_ms());
    const uint32_t ticks = machine_->PeekWord(0x46C) | uint32_t{machine_->PeekWord(0x46E)} << 16;
    EXPECT_EQ(ticks, platform::MsToTicks(ms)) << ms << " ms after midnight";
  }
}

TEST(ClockConversion, StepsAtEachTick) {
  EXPECT_EQ(platform::MsToTicks(0), 0u);
  EXPECT_EQ(platform::MsToTicks(54), 0u);
  EXPECT_EQ(platform::MsToTicks(55), 1u);
  EXPECT_EQ(platform::MsToTicks(86399999), 1573039u);
  EXPECT_NEAR(platform::TicksToClockSeconds(1573039), 86399.9f, 0.06f);
}

TEST(ClockConversion, ATicksFirstMillisecondIsWhereTheCountReachesIt) {
  for (const uint32_t ticks : {0u, 1u, 2u, 18u, 65543u, 1573039u}) {
    const int64_t first = platform::TickStartMs(ticks);
    EXPECT_EQ(platform::MsToTicks(first), ticks) << ticks;
    if (ticks > 0) {
      EXPECT_EQ(platform::MsToTicks(first - 1), ticks - 1) << ticks;
    }
  }
  EXPECT_GE(platform::TickStartMs(1573040), 86400000);  // the tick after the day's last: midnight
}

}  // namespace
