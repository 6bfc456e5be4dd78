#pragma once
// The machine as the system's own code reaches it: memory, ports, keyboard,
// clock and speaker of the machine of this process.
#include <cstdint>
#include <string>

#include "platform/far_ptr.h"

namespace platform {

uint8_t Peek(FarPtr address);
void Poke(FarPtr address, uint8_t value);
uint8_t InPort(uint16_t port);
void OutPort(uint16_t port, uint8_t value);

// A static data block of `bytes` bytes in conventional memory, zeroed.
FarPtr AllocStatic(uint32_t bytes);

// The key poll: no wait; "" when no key waits, else the oldest key: one byte,
// or byte 0 and the scan code for an extended key.
std::string PollKey();
// A keyboard poll that takes no key, for a program that waits on the ring's
// tail itself: the host pumps its input and may sleep while nothing comes.
void KeyboardIdlePoll();

// Seconds since midnight, from the DOS time; changes at each clock tick.
float Clock();
// Said by a program about to wait on the clock: until Clock() shows
// `seconds`, only a key changes what it does, so a host that sleeps need not
// wake at the ticks before. Changes nothing that the program sees.
void WakeAtClock(float seconds);

// 5000 Hz for one clock tick; returns at once.
void Tone();

// Tells the host what is on show, in the code page: the window shows it in
// its title.
void SetTitle(const std::string& name);

}  // namespace platform
