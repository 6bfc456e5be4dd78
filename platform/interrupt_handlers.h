#pragma once
// The handlers behind Interrupt(), one per service.
#include "platform/registers.h"

namespace platform {

void VideoInterrupt(Registers& regs);  // INT 10h
void DiskInterrupt(Registers& regs);   // INT 13h
void DosInterrupt(Registers& regs);    // INT 21h

}  // namespace platform
