// Placeholder handlers until the video, disk and DOS services exist.
#include "platform/interrupt_handlers.h"

namespace platform {

void VideoInterrupt(Registers& regs) { regs.flags |= kCarryFlag; }
void DiskInterrupt(Registers& regs) { regs.flags |= kCarryFlag; }
void DosInterrupt(Registers& regs) { regs.flags |= kCarryFlag; }

}  // namespace platform
