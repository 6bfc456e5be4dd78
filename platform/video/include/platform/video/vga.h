#pragma once
// The display adapter: four 64 KiB bit planes behind segment A000, the
// sequencer map mask, the graphics controller's read map select, bit mask and
// latches (write mode 0, no rotation, data replaced), the 16-entry palette.
// Its ports and register numbers are named in vga_ports.h.
#include <array>
#include <cstdint>

#include "platform/display_adapter.h"

namespace platform {

enum class DisplayMode { kText80x25, kGraphics640x350 };

class Vga final : public DisplayAdapter {
 public:
  static constexpr int kPlaneBytes = 65536;

  Vga();

  // Memory access through segment A000, as the processor sees it.
  uint8_t Read(uint16_t offset) override;
  void Write(uint16_t offset, uint8_t value) override;

  void OutPort(uint16_t port, uint8_t value) override;
  uint8_t InPort(uint16_t port) const override;

  // Mode set: registers to their mode-set state, default palette, planes cleared.
  void SetMode(DisplayMode mode);
  DisplayMode mode() const { return mode_; }
  // Bumped by every mode set, also of the mode already in use.
  uint64_t mode_sets() const { return mode_sets_; }
  // Leaves the registers as every display operation leaves them.
  void ResetRegisters();

  void SetPaletteEntry(int attribute, uint8_t colour);  // colour 0-63, checked by the caller
  uint8_t palette(int attribute) const { return palette_[attribute & 15]; }

  // Direct plane access for the adapter's own drawing and for presentation.
  // The planes lie one after another, kPlaneBytes apart.
  uint8_t* plane(int p) { return planes_.data() + p * kPlaneBytes; }
  const uint8_t* plane(int p) const { return planes_.data() + p * kPlaneBytes; }

  uint8_t map_mask() const { return map_mask_; }
  uint8_t bit_mask() const { return bit_mask_; }
  uint8_t read_map() const { return read_map_; }

  // Pixel attribute at (x, y) of the graphics screen.
  int Pixel(int x, int y) const;
  void SetPixel(int x, int y, int attribute);

  // Bumped by every change of display memory, palette or mode.
  uint64_t generation() const override { return generation_; }
  void Touch() { ++generation_; }
  void TextBufferWritten() override { Touch(); }
  void SetStartupMode() override { SetMode(DisplayMode::kText80x25); }

 private:
  std::array<uint8_t, 4 * kPlaneBytes> planes_{};
  std::array<uint8_t, 4> latches_{};
  std::array<uint8_t, 16> palette_{};
  DisplayMode mode_ = DisplayMode::kText80x25;
  uint8_t seq_index_ = 0;
  uint8_t gc_index_ = 0;
  uint8_t map_mask_ = 0x0F;
  uint8_t bit_mask_ = 0xFF;
  uint8_t read_map_ = 0;
  uint64_t generation_ = 0;
  uint64_t mode_sets_ = 0;
};

class Machine;
// The adapter of a machine booted with it (every machine that Boot() makes).
Vga& VgaOf(Machine& machine);

}  // namespace platform
