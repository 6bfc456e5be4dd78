#include "platform/interrupt_handlers.h"
#include "platform/registers.h"

namespace platform {

void Interrupt(uint8_t number, Registers& regs) {
  switch (number) {
    case 0x10: VideoInterrupt(regs); break;
    case 0x13: DiskInterrupt(regs); break;
    case 0x21: DosInterrupt(regs); break;
    default: regs.flags |= kCarryFlag; break;
  }
}

}  // namespace platform
