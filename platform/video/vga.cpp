#include "platform/video/vga.h"

#include "ega/colours.h"
#include "ega/screen.h"
#include "platform/machine.h"
#include "platform/video/vga_ports.h"

namespace platform {

Vga::Vga() { SetMode(DisplayMode::kText80x25); }

uint8_t Vga::Read(uint16_t offset) {
  for (int p = 0; p < 4; ++p) latches_[p] = plane(p)[offset];
  return latches_[read_map_ & 3];
}

void Vga::Write(uint16_t offset, uint8_t value) {
  // Write mode 0 with rotation 0 and function "replace": the bit mask picks
  // the bits taken from the processor, the rest come from the latches.
  const uint8_t keep = static_cast<uint8_t>(~bit_mask_);
  for (int p = 0; p < 4; ++p) {
    if (map_mask_ & (1 << p)) {
      plane(p)[offset] = static_cast<uint8_t>((value & bit_mask_) | (latches_[p] & keep));
    }
  }
  ++generation_;
}

void Vga::OutPort(uint16_t port, uint8_t value) {
  switch (port) {
    case kSequencerIndexPort:
      seq_index_ = value;
      break;
    case kSequencerDataPort:
      if (seq_index_ == kMapMaskRegister) map_mask_ = value & 0x0F;
      break;
    case kGraphicsIndexPort:
      gc_index_ = value;
      break;
    case kGraphicsDataPort:
      if (gc_index_ == kReadMapSelectRegister) read_map_ = value & 3;
      if (gc_index_ == kBitMaskRegister) bit_mask_ = value;
      break;
    default:
      break;
  }
}

uint8_t Vga::InPort(uint16_t port) const {
  switch (port) {
    case kSequencerIndexPort:
      return seq_index_;
    case kSequencerDataPort:
      return seq_index_ == kMapMaskRegister ? map_mask_ : 0;
    case kGraphicsIndexPort:
      return gc_index_;
    case kGraphicsDataPort:
      return gc_index_ == kReadMapSelectRegister ? read_map_
             : gc_index_ == kBitMaskRegister     ? bit_mask_
                                                 : 0;
    default:
      return 0xFF;
  }
}

void Vga::ResetRegisters() {
  map_mask_ = 0x0F;
  bit_mask_ = 0xFF;
}

void Vga::SetMode(DisplayMode mode) {
  mode_ = mode;
  planes_.fill(0);
  latches_.fill(0);
  palette_ = ega::kDefaultPalette;
  seq_index_ = 0;
  gc_index_ = 0;
  read_map_ = 0;
  ResetRegisters();
  ++generation_;
  ++mode_sets_;
}

void Vga::SetPaletteEntry(int attribute, uint8_t colour) {
  palette_[attribute & 15] = colour;
  ++generation_;
}

int Vga::Pixel(int x, int y) const {
  const int offset = y * ega::kBytesPerRow + (x >> 3);
  const int bit = 7 - (x & 7);
  int attribute = 0;
  for (int p = 0; p < 4; ++p) attribute |= ((plane(p)[offset] >> bit) & 1) << p;
  return attribute;
}

void Vga::SetPixel(int x, int y, int attribute) {
  const int offset = y * ega::kBytesPerRow + (x >> 3);
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  for (int p = 0; p < 4; ++p) {
    if (attribute & (1 << p)) {
      plane(p)[offset] |= bit;
    } else {
      plane(p)[offset] &= static_cast<uint8_t>(~bit);
    }
  }
  ++generation_;
}

Vga& VgaOf(Machine& machine) { return static_cast<Vga&>(machine.adapter()); }

}  // namespace platform
