#include "platform/bios.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/registers.h"
#include "sluzby/drives.h"

namespace sluzby {
namespace {

constexpr uint8_t kStatusOk = 0;
constexpr uint8_t kStatusDiskChanged = 6;

}  // namespace

int16_t DriveReady(const std::string& drive) {
  if (drive.empty()) platform::IllegalFunctionCall();  // no letter to read
  char letter = drive[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  const int k = static_cast<uint8_t>(letter) - 'A';
  if (k > 1) return -1;  // fixed disks: no check
  const int unit = k - platform::Peek({0, static_cast<uint16_t>(platform::kSingleFloppyFlag)});
  if (unit < 0) return 0;  // no BIOS unit stands for this letter

  // Verify sector 1 of cylinder 0, head 0: no reset before, no retry after.
  platform::Registers regs;
  regs.ax = 0x0401;
  regs.cx = 0x0001;
  regs.dx = static_cast<uint16_t>(unit);
  regs.es = 0;
  regs.bx = 0;
  platform::Interrupt(0x13, regs);
  const uint8_t status = regs.ah();
  return status == kStatusOk || status == kStatusDiskChanged ? -1 : 0;
}

}  // namespace sluzby
