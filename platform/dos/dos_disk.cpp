// INT 13h: the disk BIOS, as far as the floppy check needs it.
#include "dos_host.h"
#include "dos_state.h"
#include "platform/dos/dos_interrupt.h"

namespace platform {
namespace {

constexpr uint8_t kStatusOk = 0x00;
constexpr uint8_t kStatusInvalidFunction = 0x01;
constexpr uint8_t kStatusTimeOut = 0x80;  // no disk in the drive, or no drive

// The mapped floppy drive that BIOS unit `unit` is: unit 0 the first floppy
// drive (A:, or B: when B: is the only one), unit 1 the second (B: beside A:).
const dos::Drive* FloppyUnit(const dos::Drives& drives, uint8_t unit) {
  const dos::Drive* a = drives.Find('A');
  const dos::Drive* b = drives.Find('B');
  if (unit == 0) return a != nullptr ? a : b;
  if (unit == 1 && a != nullptr) return b;
  return nullptr;
}

}  // namespace

void DiskInterrupt(Registers& regs) {
  if (regs.ah() != 0x04) {  // only verify sectors
    regs.set_ah(kStatusInvalidFunction);
    regs.flags |= kCarryFlag;
    return;
  }
  const dos::Drive* drive = FloppyUnit(dos::Dos().drives(), regs.dl());
  // A disk is in the drive while its host directory is there.
  if (drive != nullptr && dos::KindOf(drive->host_root) == dos::HostKind::kDirectory) {
    regs.set_ah(kStatusOk);
    regs.flags &= static_cast<uint16_t>(~kCarryFlag);
  } else {
    regs.set_ah(kStatusTimeOut);
    regs.flags |= kCarryFlag;
  }
}

}  // namespace platform
