#pragma once
// The adapter's ports and the registers behind them that programs set: the
// sequencer's map mask, the graphics controller's read map select and bit
// mask. A register is chosen by writing its number to the index port and
// set by writing its value to the data port beside it.
#include <cstdint>

namespace platform {

inline constexpr uint16_t kSequencerIndexPort = 0x3C4;
inline constexpr uint16_t kSequencerDataPort = 0x3C5;
inline constexpr uint16_t kGraphicsIndexPort = 0x3CE;
inline constexpr uint16_t kGraphicsDataPort = 0x3CF;

// Sequencer: the planes that a write to display memory reaches, one bit each.
inline constexpr uint8_t kMapMaskRegister = 2;

// Graphics controller: the plane that a read of display memory gives, and
// the bits of a written byte taken from the processor (the rest from the latches).
inline constexpr uint8_t kReadMapSelectRegister = 4;
inline constexpr uint8_t kBitMaskRegister = 8;

}  // namespace platform
