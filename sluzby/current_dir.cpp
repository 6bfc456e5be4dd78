#include "dos_calls.h"
#include "platform/machine.h"
#include "platform/registers.h"
#include "sluzby/ascii_case.h"
#include "sluzby/drives.h"

namespace sluzby {
namespace {

uint8_t CurrentDrive() {
  platform::Registers regs;
  regs.ax = 0x1900;
  platform::Interrupt(0x21, regs);
  return regs.al();
}

// DOS's current directory of drive_number (0 current, 1 A:), without drive
// and leading "\"; "" at the root and when DOS rejects the drive.
std::string DosCurrentDirectory(uint8_t drive_number) {
  platform::Machine& machine = platform::TheMachine();
  const platform::FarPtr buffer = Blocks().directory_buffer;
  machine.WriteBlock(buffer, std::string(kDirectoryBufferBytes, '\0'));
  platform::Registers regs;
  regs.ax = 0x4700;
  regs.dx = drive_number;
  regs.ds = buffer.segment;
  regs.si = buffer.offset;
  platform::Interrupt(0x21, regs);
  return machine.ReadAsciiz(buffer, kDirectoryBufferBytes);
}

}  // namespace

std::string CurrentDir(std::string& drive) {
  drive = AsciiUpper(drive);
  std::string prefix;
  uint8_t drive_number = 0;  // DOS's default drive
  if (drive.empty()) {
    prefix = std::string(1, static_cast<char>('A' + CurrentDrive())) + ":\\";
  } else {
    prefix = drive + "\\";
    // A = 1, B = 2, ...; a character before A wraps to a number DOS rejects.
    drive_number = static_cast<uint8_t>(static_cast<uint8_t>(drive[0]) - 64);
  }
  return prefix + DosCurrentDirectory(drive_number);
}

}  // namespace sluzby
