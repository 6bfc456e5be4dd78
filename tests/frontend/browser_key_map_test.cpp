#include "browser_key_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser_pacing.h"
#include "platform/machine.h"

namespace frontend {
namespace {

constexpr unsigned kShift = browser_modifier::kShift;
constexpr unsigned kCtrl = browser_modifier::kCtrl;
constexpr unsigned kAlt = browser_modifier::kAlt;
constexpr unsigned kAltGraph = browser_modifier::kAltGraph;
constexpr unsigned kMeta = browser_modifier::kMeta;

struct BrowserKeyRow {
  std::string key;   // KeyboardEvent.key
  std::string code;  // KeyboardEvent.code
  unsigned modifiers;
  std::vector<BiosKey> keys;  // empty: the browser's, not the program's
};

std::string Describe(const BrowserKeyRow& row) {
  return "key '" + row.key + "' code " + row.code + " modifiers " + std::to_string(row.modifiers);
}

TEST(BrowserKeyMapTest, KeyPressesGiveTheSameBiosKeysAsTheWindow) {
  const std::vector<BrowserKeyRow> rows = {
      {"Enter", "Enter", 0, {{0x0D, 0x1C}}},
      {"Enter", "NumpadEnter", 0, {{0x0D, 0x1C}}},
      {"Enter", "Enter", kCtrl, {{0x0A, 0x1C}}},
      {"Escape", "Escape", 0, {{0x1B, 0x01}}},
      {"Tab", "Tab", kShift, {{0x00, 0x0F}}},
      {"Backspace", "Backspace", 0, {{0x08, 0x0E}}},
      // Grey cursor keys give E0h, the keypad's (Num Lock off) 0.
      {"ArrowUp", "ArrowUp", 0, {{0xE0, 0x48}}},
      {"ArrowDown", "ArrowDown", kShift, {{0xE0, 0x50}}},
      {"PageDown", "PageDown", 0, {{0xE0, 0x51}}},
      {"Home", "Numpad7", 0, {{0x00, 0x47}}},
      {"Delete", "NumpadDecimal", 0, {{0x00, 0x53}}},
      {"ArrowLeft", "ArrowLeft", kCtrl, {{0x00, 0x73}}},
      {"ArrowUp", "ArrowUp", kAlt, {{0x00, 0x98}}},
      // With Num Lock on the keypad types digits.
      {"7", "Numpad7", 0, {{'7', 0x08}}},
      {"F3", "F3", 0, {{0x00, 0x3D}}},
      {"F1", "F1", kShift, {{0x00, 0x54}}},
      {"F10", "F10", kAlt, {{0x00, 0x71}}},
      // Alt with a letter or the top row by the key's place, on any layout.
      {"x", "KeyX", kAlt, {{0x00, 0x2D}}},
      {"+", "Digit1", kAlt, {{0x00, 0x78}}},
      {"=", "Equal", kAlt, {{0x00, 0x83}}},
      {" ", "Space", kCtrl, {{' ', 0x39}}},
      // Text: letters, signs and Czech letters in the code page.
      {"a", "KeyA", 0, {{'a', 0x1E}}},
      {"A", "KeyA", kShift, {{'A', 0x1E}}},
      {" ", "Space", 0, {{' ', 0x39}}},
      {"\u0159", "Digit5", 0, {{0xA9, 0x00}}},
      {"\u017D", "Digit6", kShift, {{0x92, 0x00}}},
      // AltGr types text.
      {"@", "KeyV", kAltGraph | kCtrl | kAlt, {{'@', 0x03}}},
      // The browser's own keys and keys without a BIOS code stay the browser's.
      {"l", "KeyL", kCtrl, {}},
      {"c", "KeyC", kCtrl, {}},
      {"Tab", "Tab", kCtrl, {}},
      {"F5", "F5", 0, {}},
      {"F11", "F11", 0, {}},
      {"F12", "F12", 0, {}},
      {"r", "KeyR", kMeta, {}},
      {"Shift", "ShiftLeft", kShift, {}},
      {"Control", "ControlLeft", kCtrl, {}},
      {"Dead", "BracketLeft", 0, {}},
      {"Unidentified", "", 0, {}},
      {"\u20AC", "KeyE", kAltGraph, {}},  // not in the code page
      {"CapsLock", "CapsLock", 0, {}},
      {"\xFFowU", "", 0, {}},  // no character: malformed UTF-8
  };
  for (const BrowserKeyRow& row : rows) {
    SCOPED_TRACE(Describe(row));
    const std::vector<BiosKey> keys = BrowserKeys(row.key, row.code, row.modifiers);
    ASSERT_EQ(keys.size(), row.keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(int{keys[i].character}, int{row.keys[i].character});
      EXPECT_EQ(int{keys[i].scan}, int{row.keys[i].scan});
    }
  }
}

TEST(BrowserPacingTest, PresentsAtMostOnceAnIntervalAndYieldsByElapsedTime) {
  BrowserPacing pacing;
  EXPECT_TRUE(pacing.PresentDue(0, true));
  EXPECT_FALSE(pacing.PresentDue(0, false));
  pacing.last_present_ms = 100;
  EXPECT_FALSE(pacing.PresentDue(110, true));
  EXPECT_TRUE(pacing.PresentDue(116, true));
  pacing.last_yield_ms = 100;
  EXPECT_FALSE(pacing.YieldDue(115.9));
  EXPECT_TRUE(pacing.YieldDue(116));
}

TEST(BrowserPacingTest, AnIdleProgramSleepsUntilItsWakeTickOrTheNextPresent) {
  // The first milliseconds of two ticks in a row, a little after noon.
  const auto next_tick_start = [](int64_t ms) {
    const uint32_t tick = platform::MsToTicks(ms);
    while (platform::MsToTicks(ms) == tick) ++ms;
    return ms;
  };
  const int64_t tick = next_tick_start(12 * 3600 * 1000);
  const int64_t next = next_tick_start(tick);
  ASSERT_GE(next - tick, 54);
  ASSERT_LE(next - tick, 55);
  const uint32_t next_tick = platform::MsToTicks(next);
  BrowserPacing pacing;
  EXPECT_EQ(pacing.IdleSleepMs(1000, tick, false, next_tick), next - tick);
  EXPECT_EQ(pacing.IdleSleepMs(1000, tick + 50, false, next_tick), next - tick - 50);
  EXPECT_EQ(pacing.IdleSleepMs(1000, next - 1, false, next_tick), 1);
  // A wake tick already reached: at once, after the least sleep.
  EXPECT_EQ(pacing.IdleSleepMs(1000, next, false, next_tick), 1);
  // Ten ticks ahead: half a second; only input can end the wait: the longest.
  EXPECT_EQ(pacing.IdleSleepMs(1000, tick, false, next_tick + 9),
            platform::TickStartMs(next_tick + 9) - tick);
  EXPECT_EQ(pacing.IdleSleepMs(1000, tick, false, std::nullopt), BrowserPacing::kLongestSleepMs);
  // A screen image waiting to be shown wakes it sooner.
  pacing.last_present_ms = 990;
  EXPECT_EQ(pacing.IdleSleepMs(1000, tick, true, std::nullopt), 6);
}

}  // namespace
}  // namespace frontend
