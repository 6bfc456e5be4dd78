// INT 21h: the DOS functions the system calls.
#include "platform/dos/dos_interrupt.h"

#include "dos_search.h"
#include "dos_state.h"
#include "host_beneath.h"
#include "platform/errors.h"

namespace platform {
namespace {

constexpr uint16_t kDirectoryBufferBytes = 64;

void ClearCarry(Registers& regs) { regs.flags &= static_cast<uint16_t>(~kCarryFlag); }

// AH=47h: DL 0 the current drive, 1 A:; DS:SI 64 bytes.
void GetCurrentDirectory(Registers& regs) {
  dos::DosState& state = dos::Dos();
  const char letter =
      regs.dl() == 0 ? state.drives().current_letter() : static_cast<char>('A' + regs.dl() - 1);
  const dos::Drive* drive = regs.dl() > 26 ? nullptr : state.drives().Find(letter);
  if (drive == nullptr) {
    regs.ax = dos::kErrorInvalidDrive;
    regs.flags |= kCarryFlag;
    return;
  }
  // The drive must be there, as for every other call that reads it.
  if (!dos::UniqueFd(dos::OpenRootDir(drive->host_root)).valid()) Fail(msg::kDiskNotReady);
  const std::string text = dos::CurrentDirText(*drive);
  Machine& machine = state.machine();
  for (uint16_t i = 0; i < kDirectoryBufferBytes; ++i) {
    const uint8_t c = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    machine.Poke(FarPtr{regs.ds, static_cast<uint16_t>(regs.si + i)}, c);
    if (c == 0) break;
  }
  regs.ax = 0x0100;  // what DOS leaves in AX
  ClearCarry(regs);
}

}  // namespace

void DosInterrupt(Registers& regs) {
  switch (regs.ah()) {
    case 0x19:  // current drive, 0 = A
      regs.set_al(static_cast<uint8_t>(dos::Dos().drives().current_letter() - 'A'));
      ClearCarry(regs);
      break;
    case 0x1A:  // set the disk transfer area
      dos::Dos().SetTransferArea(FarPtr{regs.ds, regs.dx});
      ClearCarry(regs);
      break;
    case 0x2F: {  // get the disk transfer area
      const FarPtr dta = dos::Dos().TransferArea();
      regs.es = dta.segment;
      regs.bx = dta.offset;
      ClearCarry(regs);
      break;
    }
    case 0x47:
      GetCurrentDirectory(regs);
      break;
    case 0x4E:
      dos::FindFirst(regs);
      break;
    case 0x4F:
      dos::FindNext(regs);
      break;
    default:
      regs.flags |= kCarryFlag;
      break;  // not a function of ours
  }
}

}  // namespace platform
