#pragma once
// INT 13h (disk) and INT 21h (DOS), as the machine calls them.
#include "platform/registers.h"

namespace platform {

void DiskInterrupt(Registers& regs);  // INT 13h
void DosInterrupt(Registers& regs);   // INT 21h

}  // namespace platform
