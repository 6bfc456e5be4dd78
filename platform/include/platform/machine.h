#pragma once
// The emulated PC: 1 MiB of real-mode memory with the display adapter behind
// segment A000, the BIOS data area (keyboard ring, tick count), the CMOS, the
// clock and the speaker, and the run-long state of the modules above.
// One machine per process, like real hardware: Boot() makes a fresh one.
#include <any>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/display_adapter.h"
#include "platform/far_ptr.h"
#include "platform/host.h"
#include "platform/registers.h"

namespace platform {

// A host directory that stands as DOS drive `letter` (upper case).
struct DriveMapping {
  char letter = 'C';
  std::filesystem::path host_dir;
};

struct MachineConfig {
  std::vector<DriveMapping> drives;  // empty: C: is the host root "/"
  std::filesystem::path host_cwd;    // empty: the process's working directory
  // Host directories that no drive's path reaches, each given a drive of its
  // own after the working directory's, in this order (where the command
  // line's host paths lie).
  std::vector<std::filesystem::path> own_drives;
  std::string command_tail;  // the bytes after the program name
};

// BIOS data area addresses (segment 0040h).
inline constexpr uint16_t kBiosSegment = 0x0040;
inline constexpr uint16_t kKeyboardHead = 0x001A;
inline constexpr uint16_t kKeyboardTail = 0x001C;
inline constexpr uint16_t kKeyboardRingStart = 0x001E;
inline constexpr uint16_t kKeyboardRingEnd = 0x003E;  // one past the last slot
inline constexpr uint16_t kTickCount = 0x006C;
inline constexpr uint32_t kSingleFloppyFlag = 0x0504;  // 0000:0504

class Machine {
 public:
  static constexpr int kKeyPollsOfAClockWait = 16;
  static constexpr uint32_t kMemoryBytes = 1u << 20;

  Machine(Host& host, MachineConfig config, std::unique_ptr<DisplayAdapter> adapter);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host& host() { return host_; }
  const MachineConfig& config() const { return config_; }
  DisplayAdapter& adapter() { return *adapter_; }
  const DisplayAdapter& adapter() const { return *adapter_; }

  // The services behind the software interrupts; a number without one sets
  // the carry flag, as an unknown function does.
  using InterruptHandler = void (*)(Registers& regs);
  void SetInterruptHandler(uint8_t number, InterruptHandler handler);
  void CallInterrupt(uint8_t number, Registers& regs);

  // Byte access to the address space; A000:0000-FFFF goes to the adapter.
  uint8_t Peek(uint32_t linear);
  void Poke(uint32_t linear, uint8_t value);
  uint8_t Peek(FarPtr p) { return Peek(p.Linear()); }
  void Poke(FarPtr p, uint8_t value) { Poke(p.Linear(), value); }
  uint16_t PeekWord(uint32_t linear) {
    return static_cast<uint16_t>(Peek(linear) | (Peek(linear + 1) << 8));
  }
  void PokeWord(uint32_t linear, uint16_t value);
  // Ordinary memory (not the adapter) as bytes, for copies into and out of blocks.
  uint8_t* RawMemory() { return memory_.data(); }
  std::string ReadBlock(FarPtr p, uint32_t bytes);
  void WriteBlock(FarPtr p, const std::string& bytes);
  std::string ReadAsciiz(FarPtr p, uint32_t max_bytes);

  // A static block of the module data area, paragraph aligned and zeroed.
  FarPtr AllocStatic(uint32_t bytes);

  uint8_t InPort(uint16_t port);
  void OutPort(uint16_t port, uint8_t value);

  // Keyboard ring, as the keyboard interrupt fills it. False when full (dropped).
  bool PushKey(uint8_t character, uint8_t scan);
  // The key poll: "" when none waits; else one byte, or 0 and the scan code.
  std::string PollKey();
  bool KeyWaiting();
  // A poll of a program that watches the keyboard ring itself (a busy wait on
  // its tail): takes nothing, but counts as a keyboard poll, so the host pumps
  // its input (and may type a scripted key) and sleeps when nothing is new.
  void KeyboardIdlePoll();

  // For a host about to sleep in Service: the tick count at which the waiting
  // program sees something new without any input (the tick after the one it
  // read last), or none while it polls the keyboard and reads no clock (none
  // in its last kKeyPollsOfAClockWait key polls), when only input can change
  // what it does.
  std::optional<uint32_t> WakeTick() const;
  // The program's word that its wait on the clock ends when the clock shows
  // `seconds`: WakeTick() gives the tick of that end until the clock reaches
  // it or a key is taken. Out of the day's range it is ignored.
  void WakeAtClock(float seconds);

  // Seconds since midnight from the DOS time; changes each clock tick.
  float ClockSeconds();
  // The clock as ticks since midnight (also at 0040:006C, worked out when read).
  uint32_t Ticks();
  void Tone();

  // The host file that the picture on the screen came from (none: no file's
  // picture); the host is told when it changes.
  void SetScreenFile(const std::optional<std::string>& host_path);

  // Run-long state of a module, created on first use and gone with the machine.
  template <class T>
  T& State() {
    auto it = states_.find(std::type_index(typeid(T)));
    if (it == states_.end()) {
      std::shared_ptr<T> made;
      if constexpr (std::is_constructible_v<T, Machine&>) {
        made = std::make_shared<T>(*this);
      } else {
        made = std::make_shared<T>();
      }
      it = states_.emplace(std::type_index(typeid(T)), std::move(made)).first;
    }
    return *std::any_cast<std::shared_ptr<T>&>(it->second);
  }

  // End of program: files closed, start-up display mode restored.
  void Shutdown();

 private:
  void Service(PollKind kind, bool found_nothing);
  uint8_t TickCountByte(uint32_t linear);

  Host& host_;
  MachineConfig config_;
  std::vector<uint8_t> memory_;
  std::unique_ptr<DisplayAdapter> adapter_;
  std::array<InterruptHandler, 256> interrupt_handlers_{};
  uint8_t cmos_index_ = 0;
  uint32_t next_static_paragraph_ = 0x1000;
  uint32_t last_tick_ = 0xFFFFFFFF;
  std::optional<uint32_t> wait_end_tick_;  // from WakeAtClock
  int key_polls_since_clock_read_ = kKeyPollsOfAClockWait + 1;
  bool waits_on_clock_ = false;  // the poll being serviced is part of a wait on the clock
  uint64_t last_generation_ = 0;
  int idle_polls_ = 0;
  std::map<std::type_index, std::any> states_;
  std::optional<std::string> screen_file_;  // as the host was told last
};

// The machine of this process. Boot() (platform.h) makes one with its
// adapter and services; Install() makes a given machine the one.
Machine& Boot(Host& host, MachineConfig config);
Machine& Install(std::unique_ptr<Machine> machine);
Machine& TheMachine();
bool HasMachine();
// Ends the machine's run (files closed, display restored) and drops it.
void ShutdownMachine();

// Clock conversions: ticks are 1193180 / 65536 per second.
uint32_t MsToTicks(int64_t ms_since_midnight);
// The first millisecond since midnight at which the count shows `ticks`
// (86400000 or more for a tick past the day's last: midnight).
int64_t TickStartMs(uint32_t ticks);
float TicksToClockSeconds(uint32_t ticks);

}  // namespace platform
