#pragma once
// The display adapter as the machine's bus sees it: the memory window at
// segment A000 and the adapter's ports. The adapter itself lives in video/;
// the machine only routes reads and writes to it.
#include <cstdint>

namespace platform {

class DisplayAdapter {
 public:
  virtual ~DisplayAdapter() = default;

  // Memory access through segment A000, as the processor sees it.
  virtual uint8_t Read(uint16_t offset) = 0;
  virtual void Write(uint16_t offset, uint8_t value) = 0;

  virtual void OutPort(uint16_t port, uint8_t value) = 0;
  virtual uint8_t InPort(uint16_t port) const = 0;

  // The text buffer at B800 is ordinary memory that the adapter shows.
  virtual void TextBufferWritten() = 0;
  // Bumped by every change of what the screen shows.
  virtual uint64_t generation() const = 0;
  // The display mode of power-on, also restored at the program's end.
  virtual void SetStartupMode() = 0;
};

}  // namespace platform
