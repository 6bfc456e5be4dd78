#pragma once
// The PC's processor: an 8086 in real mode, interpreting the machine code in
// the machine's memory. It covers the general instructions that the system's
// native routines use: the ALU group, shifts and rotates, multiply and divide,
// the decimal and ASCII adjustments, the flag transfers, MOV, PUSH and POP,
// CALL and RET near and far, INT and IRET, with every ModR/M operand form and
// the segment prefixes. It behaves as the 8086 itself does where later
// processors differ: shift counts are not masked, IDIV refuses a quotient of
// -128, AAA and AAS step AH apart from AL, and the flags that the manual calls
// undefined follow the 8086's own rules.
//
// Interrupts (INT n, and the divide error as interrupt 0) go through the
// vector table at 0000:0000; a vector of 0000:0000 means the machine's own
// service (Machine::CallInterrupt), which gets the registers as a record.
// An opcode that the processor does not know ends the program with "Illegal
// function call", the address and the bytes in the error's detail.
//
// The processor is part of the machine's run-long state: a fresh boot gives a
// fresh one, with FLAGS 0002h, and it keeps its registers and flags between
// the calls of a run, as a real processor does.
#include <cstdint>

#include "platform/cpu/alu.h"
#include "platform/far_ptr.h"

namespace platform {

class Machine;

struct CpuRegisters {
  // The general registers in the order of their 3-bit codes.
  enum : uint8_t { kAx, kCx, kDx, kBx, kSp, kBp, kSi, kDi };
  // The segment registers in the order of their 2-bit codes.
  enum : uint8_t { kEs, kCs, kSs, kDs };

  uint16_t general[8] = {};
  uint16_t segment[4] = {};
  uint16_t ip = 0;
  uint16_t flags = 0x0002;
};

enum class RunEnd { kStopped, kStepLimit };

// Where CallFar's procedure returns to; no code runs there.
inline constexpr FarPtr kReturnTrap{0xFFFF, 0x0000};

class Cpu {
 public:
  explicit Cpu(Machine& machine);

  CpuRegisters& registers() { return regs_; }

  // Carries out one instruction at CS:IP (prefixes included).
  void Step();
  // Steps until CS:IP is `stop`, at most `max_steps` instructions.
  RunEnd RunUntil(FarPtr stop, uint64_t max_steps);
  // Calls the far procedure at `entry` with the arguments that the caller has
  // pushed, and runs until it returns (at most `max_steps` instructions).
  RunEnd CallFar(FarPtr entry, uint64_t max_steps);

  void Push(uint16_t value);
  uint16_t Pop();

 private:
  struct Operand;  // a decoded ModR/M operand

  uint8_t FetchByte();
  uint16_t FetchWord();
  Operand DecodeModRm(uint8_t modrm);
  uint16_t Read(const Operand& op, bool word);
  void Write(const Operand& op, bool word, uint16_t value);
  uint16_t ReadMemory(uint16_t segment, uint16_t offset, bool word);
  void WriteMemory(uint16_t segment, uint16_t offset, bool word, uint16_t value);
  uint8_t ByteRegister(uint8_t code) const;
  void SetByteRegister(uint8_t code, uint8_t value);

  void Execute(uint8_t opcode);
  void ApplyAlu(alu::Op op, bool word, const Operand& dst, uint16_t value);
  void ExecuteAlu(uint8_t opcode);
  void ExecuteGroup3(bool word);
  void ExecuteGroup45(bool word);
  void ExecuteShift(uint8_t opcode);
  void Interrupt(uint8_t number);
  void FarCall(uint16_t cs, uint16_t ip);
  void Return(bool far, uint16_t release_bytes);
  [[noreturn]] void Unknown();

  Machine& machine_;
  CpuRegisters regs_;
  uint16_t instruction_cs_ = 0, instruction_ip_ = 0;  // where the instruction began
  int segment_override_ = -1;                         // a prefix's segment, or -1
};

// The processor of the booted machine.
Cpu& TheCpu();

// The machine's service of interrupt 0, the divide error: the program ends
// with "Division by zero".
struct Registers;
void DivideErrorInterrupt(Registers& regs);

}  // namespace platform
