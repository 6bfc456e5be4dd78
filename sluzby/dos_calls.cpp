#include "dos_calls.h"

#include "platform/registers.h"

namespace sluzby {

DosBlocks::DosBlocks(platform::Machine& machine)
    : search_record(machine.AllocStatic(kSearchRecordBytes)),
      spec(machine.AllocStatic(kSpecBytes)),
      directory_buffer(machine.AllocStatic(kDirectoryBufferBytes)) {}

DosBlocks& Blocks() { return platform::TheMachine().State<DosBlocks>(); }

void SetTransferArea(platform::FarPtr area) {
  platform::Registers regs;
  regs.ax = 0x1A00;
  regs.ds = area.segment;
  regs.dx = area.offset;
  platform::Interrupt(0x21, regs);
}

bool WriteSpec(const std::string& text) {
  if (text.size() > kMaxSpecChars) return false;
  platform::TheMachine().WriteBlock(Blocks().spec, text + '\0');
  return true;
}

uint16_t FindFirst(uint16_t attributes) {
  const platform::FarPtr spec = Blocks().spec;
  platform::Registers regs;
  regs.ax = 0x4E00;
  regs.cx = attributes;
  regs.ds = spec.segment;
  regs.dx = spec.offset;
  platform::Interrupt(0x21, regs);
  return regs.ax;
}

uint16_t FindNext() {
  platform::Registers regs;
  regs.ax = 0x4F00;
  platform::Interrupt(0x21, regs);
  return regs.ax;
}

}  // namespace sluzby
