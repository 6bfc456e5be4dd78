#pragma once
// The one narrow interface through which the emulated PC meets the outside.
// The hosts above the platform implement it: the SDL window, the browser
// page and the headless runner; programs that draw without waiting use
// StillHost (still_host.h).
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class Machine;

enum class PollKind { kKeyboard, kClock };

class Host {
 public:
  virtual ~Host() = default;

  // Milliseconds since midnight, 0 to 86399999, as the machine's clock shows now.
  virtual int64_t TimeOfDayMs() = 0;

  // Called at every keyboard poll and every clock read, before the machine
  // looks. The host pumps its input (pushing keys with Machine::PushKey),
  // moves a virtual clock, presents a changed screen image. `idle` is true
  // when the program has found nothing new for a while: the host may then
  // sleep until its next input event or clock tick. May throw ProgramEnd
  // (window closed).
  virtual void Service(Machine& machine, PollKind kind, bool idle) = 0;

  // Sounds a tone; returns at once.
  virtual void Tone(int frequency_hz, int duration_ms) = 0;

  // What the program has on show (a picture's name, a directory), as host
  // text; a window puts it in its title. Hosts without a title ignore it.
  virtual void SetTitle(const std::string& name) { static_cast<void>(name); }

  // The host file that the picture on the screen was loaded from, as its
  // absolute host path, or none when the screen shows no file's picture.
  // Told when it changes: at a picture loaded from a file, and when a mode
  // change or a clear wipes the screen. Hosts with no use for it ignore it.
  virtual void SetScreenFile(const std::optional<std::string>& host_path) {
    static_cast<void>(host_path);
  }
};

}  // namespace platform
