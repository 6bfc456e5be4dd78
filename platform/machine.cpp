#include "platform/machine.h"

#include <algorithm>
#include <cstring>

#include "platform/errors.h"

namespace platform {
namespace {

std::unique_ptr<Machine> g_machine;

constexpr uint32_t kVgaStart = 0xA0000;
constexpr uint32_t kVgaEnd = 0xB0000;
constexpr uint32_t kTickCountLinear = (uint32_t{kBiosSegment} << 4) + kTickCount;
constexpr uint32_t kStaticLimitParagraph = 0x9000;  // module data stays below 9000:0000
constexpr uint8_t kFloppyType144 = 4;               // CMOS code of a 1.44 MB drive
// Polls in a row that find nothing new before the host may sleep.
constexpr int kPollsBeforeIdle = 2;

bool HasDrive(const MachineConfig& config, char letter) {
  for (const auto& d : config.drives) {
    if (d.letter == letter) return true;
  }
  return false;
}

}  // namespace

constexpr uint32_t kTicksPerDay = 0x1800B0;  // the BIOS count rolls over here

uint32_t MsToTicks(int64_t ms_since_midnight) {
  const auto ticks = static_cast<uint32_t>(ms_since_midnight * 1193180 / 65536 / 1000);
  return ticks < kTicksPerDay ? ticks : kTicksPerDay - 1;
}

int64_t TickStartMs(uint32_t ticks) {
  if (ticks >= kTicksPerDay) return 86400000;  // the count goes on at midnight
  return (int64_t{ticks} * 65536 * 1000 + 1193180 - 1) / 1193180;
}

float TicksToClockSeconds(uint32_t ticks) {
  // DOS derives its time of day from the tick count, to hundredths.
  const int64_t hundredths = static_cast<int64_t>(ticks) * 65536 * 100 / 1193180;
  const int64_t seconds = hundredths / 100;
  const int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  return static_cast<float>(h * 3600 + m * 60 + s) + static_cast<float>(hundredths % 100) / 100.0f;
}

Machine::Machine(Host& host, MachineConfig config, std::unique_ptr<DisplayAdapter> adapter)
    : host_(host),
      config_(std::move(config)),
      memory_(kMemoryBytes, 0),
      adapter_(std::move(adapter)) {
  PokeWord((kBiosSegment << 4) + kKeyboardHead, kKeyboardRingStart);
  PokeWord((kBiosSegment << 4) + kKeyboardTail, kKeyboardRingStart);
  // One floppy drive mapped as B: only: DOS's single-drive flag says it stands as B:.
  const bool a = HasDrive(config_, 'A'), b = HasDrive(config_, 'B');
  memory_[kSingleFloppyFlag] = (b && !a) ? 1 : 0;
  adapter_->SetStartupMode();
  last_generation_ = adapter_->generation();
}

Machine::~Machine() = default;

uint8_t Machine::Peek(uint32_t linear) {
  linear &= kMemoryBytes - 1;
  if (linear >= kTickCountLinear && linear < kTickCountLinear + 4) return TickCountByte(linear);
  if (linear >= kVgaStart && linear < kVgaEnd) {
    return adapter_->Read(static_cast<uint16_t>(linear - kVgaStart));
  }
  return memory_[linear];
}

void Machine::Poke(uint32_t linear, uint8_t value) {
  linear &= kMemoryBytes - 1;
  if (linear >= kVgaStart && linear < kVgaEnd) {
    adapter_->Write(static_cast<uint16_t>(linear - kVgaStart), value);
    return;
  }
  memory_[linear] = value;
  if (linear >= 0xB8000 && linear < 0xC0000) adapter_->TextBufferWritten();  // text buffer
}

void Machine::PokeWord(uint32_t linear, uint16_t value) {
  Poke(linear, static_cast<uint8_t>(value));
  Poke(linear + 1, static_cast<uint8_t>(value >> 8));
}

std::string Machine::ReadBlock(FarPtr p, uint32_t bytes) {
  std::string out(bytes, '\0');
  for (uint32_t i = 0; i < bytes; ++i) {
    out[i] =
        static_cast<char>(Peek((uint32_t{p.segment} << 4) + static_cast<uint16_t>(p.offset + i)));
  }
  return out;
}

void Machine::WriteBlock(FarPtr p, const std::string& bytes) {
  for (uint32_t i = 0; i < bytes.size(); ++i) {
    Poke((uint32_t{p.segment} << 4) + static_cast<uint16_t>(p.offset + i),
         static_cast<uint8_t>(bytes[i]));
  }
}

std::string Machine::ReadAsciiz(FarPtr p, uint32_t max_bytes) {
  std::string out;
  for (uint32_t i = 0; i < max_bytes; ++i) {
    const uint8_t c = Peek((uint32_t{p.segment} << 4) + static_cast<uint16_t>(p.offset + i));
    if (c == 0) break;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

FarPtr Machine::AllocStatic(uint32_t bytes) {
  const uint32_t paragraphs = (bytes + 15) / 16;
  if (bytes > 0xFFF0 || next_static_paragraph_ + paragraphs > kStaticLimitParagraph) {
    Fail("Out of memory");
  }
  const FarPtr p{static_cast<uint16_t>(next_static_paragraph_), 0};
  std::memset(&memory_[p.Linear()], 0, paragraphs * 16);
  next_static_paragraph_ += paragraphs;
  return p;
}

// The tick count is worked out when it is read, as the timer would have kept
// it: nothing needs to wake up at every tick to keep it.
uint8_t Machine::TickCountByte(uint32_t linear) {
  const uint32_t ticks = MsToTicks(host_.TimeOfDayMs());
  key_polls_since_clock_read_ = 0;  // a program that reads it watches the clock
  return static_cast<uint8_t>(ticks >> (8 * (linear - kTickCountLinear)));
}

uint8_t Machine::InPort(uint16_t port) {
  if (port == 0x71) {
    if (cmos_index_ == 0x10) {
      const uint8_t first = HasDrive(config_, 'A') || HasDrive(config_, 'B') ? kFloppyType144 : 0;
      const uint8_t second = HasDrive(config_, 'A') && HasDrive(config_, 'B') ? kFloppyType144 : 0;
      return static_cast<uint8_t>(first << 4 | second);
    }
    return 0;
  }
  return adapter_->InPort(port);
}

void Machine::OutPort(uint16_t port, uint8_t value) {
  if (port == 0x70) {
    cmos_index_ = value & 0x7F;
    return;
  }
  adapter_->OutPort(port, value);
}

bool Machine::PushKey(uint8_t character, uint8_t scan) {
  const uint32_t bda = kBiosSegment << 4;
  const uint16_t head = PeekWord(bda + kKeyboardHead);
  const uint16_t tail = PeekWord(bda + kKeyboardTail);
  uint16_t next = static_cast<uint16_t>(tail + 2);
  if (next >= kKeyboardRingEnd) next = kKeyboardRingStart;
  if (next == head) return false;  // full: 15 keys wait, the 16th slot stays free
  Poke(bda + tail, character);
  Poke(bda + tail + 1, scan);
  PokeWord(bda + kKeyboardTail, next);
  return true;
}

bool Machine::KeyWaiting() {
  const uint32_t bda = kBiosSegment << 4;
  return PeekWord(bda + kKeyboardHead) != PeekWord(bda + kKeyboardTail);
}

void Machine::Service(PollKind kind, bool found_nothing) {
  if (adapter_->generation() != last_generation_) {
    last_generation_ = adapter_->generation();
    idle_polls_ = 0;
  }
  host_.Service(*this, kind, found_nothing && idle_polls_ >= kPollsBeforeIdle);
}

std::optional<uint32_t> Machine::WakeTick() const {
  if (!waits_on_clock_) return std::nullopt;
  const uint32_t next = last_tick_ + 1;
  return wait_end_tick_ && *wait_end_tick_ > next ? *wait_end_tick_ : next;
}

void Machine::WakeAtClock(float seconds) {
  wait_end_tick_.reset();
  if (!(seconds >= 0.0f && seconds < 86400.0f)) return;
  // The first tick whose clock reaches the end, less a margin: a single-
  // precision clock late in the day is coarser than its hundredths, and the
  // program's own test of it is to come true no earlier than this tick. A
  // tick too early costs one wake more; one too late would stretch the wait.
  constexpr float kMargin = 0.02f;
  const float earliest = seconds - kMargin;
  uint32_t tick = MsToTicks(static_cast<int64_t>(std::max(earliest - 0.1f, 0.0f) * 1000.0f));
  while (TicksToClockSeconds(tick) < earliest) ++tick;
  wait_end_tick_ = tick;
}

void Machine::KeyboardIdlePoll() {
  // A clock read among the last key polls: the program waits on both.
  if (key_polls_since_clock_read_ <= kKeyPollsOfAClockWait) ++key_polls_since_clock_read_;
  waits_on_clock_ = key_polls_since_clock_read_ <= kKeyPollsOfAClockWait;
  Service(PollKind::kKeyboard, !KeyWaiting());
  if (KeyWaiting()) {
    idle_polls_ = 0;
  } else {
    ++idle_polls_;
  }
}

std::string Machine::PollKey() {
  KeyboardIdlePoll();
  const uint32_t bda = kBiosSegment << 4;
  const uint16_t head = PeekWord(bda + kKeyboardHead);
  if (head == PeekWord(bda + kKeyboardTail)) return "";
  const uint8_t character = Peek(bda + head);
  const uint8_t scan = Peek(bda + head + 1);
  wait_end_tick_.reset();  // a key ends any wait
  uint16_t next = static_cast<uint16_t>(head + 2);
  if (next >= kKeyboardRingEnd) next = kKeyboardRingStart;
  PokeWord(bda + kKeyboardHead, next);
  // Extended keys: character 0, or E0h with a scan code for the grey keys of
  // an enhanced keyboard.
  if (character == 0 || (character == 0xE0 && scan != 0)) {
    return std::string{'\0', static_cast<char>(scan)};
  }
  return std::string(1, static_cast<char>(character));
}

uint32_t Machine::Ticks() {
  waits_on_clock_ = true;
  key_polls_since_clock_read_ = 0;
  Service(PollKind::kClock, true);
  const uint32_t ticks = MsToTicks(host_.TimeOfDayMs());
  PokeWord((kBiosSegment << 4) + kTickCount, static_cast<uint16_t>(ticks));
  PokeWord((kBiosSegment << 4) + kTickCount + 2, static_cast<uint16_t>(ticks >> 16));
  // The end of a wait reached, or passed at midnight.
  if (wait_end_tick_ && (ticks >= *wait_end_tick_ || ticks < last_tick_)) wait_end_tick_.reset();
  if (ticks == last_tick_) {
    ++idle_polls_;
  } else {
    idle_polls_ = 0;
    last_tick_ = ticks;
  }
  return ticks;
}

float Machine::ClockSeconds() { return TicksToClockSeconds(Ticks()); }

void Machine::Tone() {
  // 5000 Hz for one clock tick.
  host_.Tone(5000, 55);
}

void Machine::SetScreenFile(const std::optional<std::string>& host_path) {
  if (host_path == screen_file_) return;
  screen_file_ = host_path;
  host_.SetScreenFile(screen_file_);
}

void Machine::Shutdown() {
  states_.clear();  // closes files and drops the modules' run-long state
  adapter_->SetStartupMode();
}

void Machine::SetInterruptHandler(uint8_t number, InterruptHandler handler) {
  interrupt_handlers_[number] = handler;
}

void Machine::CallInterrupt(uint8_t number, Registers& regs) {
  if (interrupt_handlers_[number] == nullptr) {
    regs.flags |= kCarryFlag;
    return;
  }
  interrupt_handlers_[number](regs);
}

Machine& Install(std::unique_ptr<Machine> machine) {
  g_machine.reset();  // the old machine goes before the new one takes its place
  g_machine = std::move(machine);
  return *g_machine;
}

Machine& TheMachine() {
  if (!g_machine) throw std::logic_error("no machine has been booted");
  return *g_machine;
}

bool HasMachine() { return g_machine != nullptr; }

void ShutdownMachine() {
  if (!g_machine) return;
  g_machine->Shutdown();
  g_machine.reset();
}

}  // namespace platform
