#include "platform/bios.h"

#include "platform/kamenicky.h"
#include "platform/machine.h"

namespace platform {

uint8_t Peek(FarPtr address) { return TheMachine().Peek(address); }
void Poke(FarPtr address, uint8_t value) { TheMachine().Poke(address, value); }
uint8_t InPort(uint16_t port) { return TheMachine().InPort(port); }
void OutPort(uint16_t port, uint8_t value) { TheMachine().OutPort(port, value); }
FarPtr AllocStatic(uint32_t bytes) { return TheMachine().AllocStatic(bytes); }
std::string PollKey() { return TheMachine().PollKey(); }
void KeyboardIdlePoll() { TheMachine().KeyboardIdlePoll(); }
float Clock() { return TheMachine().ClockSeconds(); }
void WakeAtClock(float seconds) { TheMachine().WakeAtClock(seconds); }
void Tone() { TheMachine().Tone(); }
void SetTitle(const std::string& name) { TheMachine().host().SetTitle(KamenickyToUtf8(name)); }

}  // namespace platform
