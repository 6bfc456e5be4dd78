#pragma once
// INT 10h, the adapter's BIOS services, as the machine calls them.
#include "platform/registers.h"

namespace platform {

void VideoInterrupt(Registers& regs);

}  // namespace platform
