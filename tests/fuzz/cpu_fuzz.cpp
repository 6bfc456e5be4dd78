// Any bytes as machine code: the processor carries them out, ends with
// "Illegal function call" at an opcode it does not know, or stops at the
// step bound; it never reads or writes outside the machine.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/cpu/cpu.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/still_host.h"
#include "platform/video/vga.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kRegisterBytes = 24;  // eight general, four segment registers
  constexpr uint64_t kMaxSteps = 10000;
  if (size < kRegisterBytes) return 0;
  static platform::StillHost host;
  // A machine without services: an INT reaches no DOS and no host file.
  platform::Machine& machine = platform::Install(std::make_unique<platform::Machine>(
      host, platform::MachineConfig{}, std::make_unique<platform::Vga>()));
  platform::Cpu& cpu = platform::TheCpu();
  platform::CpuRegisters& regs = cpu.registers();
  const auto word = [&](size_t i) {
    return static_cast<uint16_t>(data[2 * i] | data[2 * i + 1] << 8);
  };
  for (size_t i = 0; i < 8; ++i) regs.general[i] = word(i);
  for (size_t i = 0; i < 4; ++i) regs.segment[i] = word(8 + i);
  const platform::FarPtr code{regs.segment[platform::CpuRegisters::kCs], 0};
  for (size_t i = kRegisterBytes; i < size && i - kRegisterBytes < 0x10000; ++i) {
    machine.Poke(code.Linear() + static_cast<uint32_t>(i - kRegisterBytes), data[i]);
  }
  regs.ip = 0;
  try {
    cpu.RunUntil(platform::kReturnTrap, kMaxSteps);
  } catch (const platform::RuntimeError&) {
    // an unknown opcode, or a divide error through a service
  }
  platform::ShutdownMachine();
  return 0;
}
