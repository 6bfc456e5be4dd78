#include "platform/cpu/cpu.h"

#include <cstdio>
#include <string>

#include "flags.h"
#include "platform/cpu/alu.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/registers.h"

namespace platform {
namespace {

using namespace cpu_flags;
using alu::Width;

constexpr uint16_t kStackBytes = 1024;

constexpr Width WidthOf(bool word) { return word ? Width::kWord : Width::kByte; }

constexpr uint32_t Linear(uint16_t segment, uint16_t offset) {
  return (uint32_t{segment} << 4) + offset;
}

}  // namespace

struct Cpu::Operand {
  bool is_register = false;
  uint8_t code = 0;  // the register, when is_register
  uint16_t segment = 0, offset = 0;
};

Cpu::Cpu(Machine& machine) : machine_(machine) {
  const FarPtr stack = machine_.AllocStatic(kStackBytes);
  regs_.segment[CpuRegisters::kSs] = stack.segment;
  regs_.general[CpuRegisters::kSp] = kStackBytes;
}

Cpu& TheCpu() { return TheMachine().State<Cpu>(); }

void DivideErrorInterrupt(Registers&) { Fail(msg::kDivisionByZero); }

uint8_t Cpu::FetchByte() {
  const uint8_t b = machine_.Peek(Linear(regs_.segment[CpuRegisters::kCs], regs_.ip));
  ++regs_.ip;
  return b;
}

uint16_t Cpu::FetchWord() {
  const uint8_t low = FetchByte();
  return static_cast<uint16_t>(low | FetchByte() << 8);
}

uint8_t Cpu::ByteRegister(uint8_t code) const {
  const uint16_t r = regs_.general[code & 3];
  return static_cast<uint8_t>(code < 4 ? r : r >> 8);
}

void Cpu::SetByteRegister(uint8_t code, uint8_t value) {
  uint16_t& r = regs_.general[code & 3];
  r = code < 4 ? static_cast<uint16_t>((r & 0xFF00) | value)
               : static_cast<uint16_t>((r & 0x00FF) | value << 8);
}

Cpu::Operand Cpu::DecodeModRm(uint8_t modrm) {
  Operand op;
  const uint8_t mod = modrm >> 6, rm = modrm & 7;
  if (mod == 3) {
    op.is_register = true;
    op.code = rm;
    return op;
  }
  const uint16_t* g = regs_.general;
  using R = CpuRegisters;
  static constexpr uint8_t kBase[8] = {R::kBx, R::kBx, R::kBp, R::kBp,
                                       R::kSi, R::kDi, R::kBp, R::kBx};
  uint16_t offset = 0;
  if (mod == 0 && rm == 6) {
    offset = FetchWord();
  } else {
    offset = g[kBase[rm]];
    if (rm < 4) offset = static_cast<uint16_t>(offset + g[(rm & 1) ? R::kDi : R::kSi]);
    if (mod == 1) offset = static_cast<uint16_t>(offset + static_cast<int8_t>(FetchByte()));
    if (mod == 2) offset = static_cast<uint16_t>(offset + FetchWord());
  }
  // BP-based forms address the stack segment.
  const bool stack = rm == 2 || rm == 3 || (rm == 6 && mod != 0);
  const int seg = segment_override_ >= 0 ? segment_override_ : (stack ? R::kSs : R::kDs);
  op.segment = regs_.segment[seg];
  op.offset = offset;
  return op;
}

uint16_t Cpu::ReadMemory(uint16_t segment, uint16_t offset, bool word) {
  const uint8_t low = machine_.Peek(Linear(segment, offset));
  if (!word) return low;
  // A word at offset FFFFh takes its high byte from offset 0 of the segment.
  return static_cast<uint16_t>(
      low | machine_.Peek(Linear(segment, static_cast<uint16_t>(offset + 1))) << 8);
}

void Cpu::WriteMemory(uint16_t segment, uint16_t offset, bool word, uint16_t value) {
  machine_.Poke(Linear(segment, offset), static_cast<uint8_t>(value));
  if (word) {
    machine_.Poke(Linear(segment, static_cast<uint16_t>(offset + 1)),
                  static_cast<uint8_t>(value >> 8));
  }
}

uint16_t Cpu::Read(const Operand& op, bool word) {
  if (op.is_register) return word ? regs_.general[op.code] : ByteRegister(op.code);
  return ReadMemory(op.segment, op.offset, word);
}

void Cpu::Write(const Operand& op, bool word, uint16_t value) {
  if (op.is_register) {
    if (word) {
      regs_.general[op.code] = value;
    } else {
      SetByteRegister(op.code, static_cast<uint8_t>(value));
    }
    return;
  }
  WriteMemory(op.segment, op.offset, word, value);
}

void Cpu::Push(uint16_t value) {
  uint16_t& sp = regs_.general[CpuRegisters::kSp];
  sp = static_cast<uint16_t>(sp - 2);
  WriteMemory(regs_.segment[CpuRegisters::kSs], sp, true, value);
}

uint16_t Cpu::Pop() {
  uint16_t& sp = regs_.general[CpuRegisters::kSp];
  const uint16_t value = ReadMemory(regs_.segment[CpuRegisters::kSs], sp, true);
  sp = static_cast<uint16_t>(sp + 2);
  return value;
}

void Cpu::Step() {
  instruction_cs_ = regs_.segment[CpuRegisters::kCs];
  instruction_ip_ = regs_.ip;
  segment_override_ = -1;
  for (int prefixes = 0;; ++prefixes) {
    const uint8_t opcode = FetchByte();
    // ES: CS: SS: DS: (26h 2Eh 36h 3Eh); a long run of them is no instruction.
    if ((opcode & 0xE7) == 0x26 && prefixes < 15) {
      segment_override_ = (opcode >> 3) & 3;
      continue;
    }
    Execute(opcode);
    return;
  }
}

RunEnd Cpu::RunUntil(FarPtr stop, uint64_t max_steps) {
  for (uint64_t steps = 0;; ++steps) {
    if (regs_.segment[CpuRegisters::kCs] == stop.segment && regs_.ip == stop.offset) {
      return RunEnd::kStopped;
    }
    if (steps == max_steps) return RunEnd::kStepLimit;
    Step();
  }
}

RunEnd Cpu::CallFar(FarPtr entry, uint64_t max_steps) {
  regs_.segment[CpuRegisters::kCs] = kReturnTrap.segment;
  regs_.ip = kReturnTrap.offset;
  FarCall(entry.segment, entry.offset);
  return RunUntil(kReturnTrap, max_steps);
}

void Cpu::Interrupt(uint8_t number) {
  const uint32_t vector = uint32_t{number} * 4;
  const uint16_t ip = machine_.PeekWord(vector), cs = machine_.PeekWord(vector + 2);
  uint16_t* g = regs_.general;
  uint16_t* s = regs_.segment;
  using R = CpuRegisters;
  if (ip == 0 && cs == 0) {
    // The machine's own service, with the registers as its record.
    Registers record{g[R::kAx], g[R::kBx], g[R::kCx],   g[R::kDx], g[R::kBp],
                     g[R::kSi], g[R::kDi], regs_.flags, s[R::kDs], s[R::kEs]};
    machine_.CallInterrupt(number, record);
    g[R::kAx] = record.ax, g[R::kBx] = record.bx, g[R::kCx] = record.cx;
    g[R::kDx] = record.dx, g[R::kBp] = record.bp, g[R::kSi] = record.si;
    g[R::kDi] = record.di, s[R::kDs] = record.ds, s[R::kEs] = record.es;
    regs_.flags = static_cast<uint16_t>((record.flags & kWritable) | kFixedOne);
    return;
  }
  Push(static_cast<uint16_t>(regs_.flags | kReadAsOne));
  regs_.flags = static_cast<uint16_t>(regs_.flags & ~(kInterrupt | kTrap));
  FarCall(cs, ip);
}

void Cpu::FarCall(uint16_t cs, uint16_t ip) {
  Push(regs_.segment[CpuRegisters::kCs]);
  Push(regs_.ip);
  regs_.segment[CpuRegisters::kCs] = cs;
  regs_.ip = ip;
}

void Cpu::Return(bool far, uint16_t release_bytes) {
  regs_.ip = Pop();
  if (far) regs_.segment[CpuRegisters::kCs] = Pop();
  uint16_t& sp = regs_.general[CpuRegisters::kSp];
  sp = static_cast<uint16_t>(sp + release_bytes);
}

void Cpu::Unknown() {
  char detail[96];
  std::snprintf(detail, sizeof detail, "unknown 8086 instruction at %04X:%04X:", instruction_cs_,
                instruction_ip_);
  std::string text = detail;
  for (uint16_t i = 0; i < 6; ++i) {
    std::snprintf(
        detail, sizeof detail, " %02X",
        machine_.Peek(Linear(instruction_cs_, static_cast<uint16_t>(instruction_ip_ + i))));
    text += detail;
  }
  throw RuntimeError(msg::kIllegalFunctionCall, text);
}

// dst = dst op value (CMP keeps dst).
void Cpu::ApplyAlu(alu::Op op, bool word, const Operand& dst, uint16_t value) {
  const uint16_t r = alu::Arith(op, WidthOf(word), Read(dst, word), value, regs_.flags);
  if (op != alu::Op::kCmp) Write(dst, word, r);
}

// 00h-3Fh (the ALU forms) and 80h-83h.
void Cpu::ExecuteAlu(uint8_t opcode) {
  const bool word = (opcode & 1) != 0;
  if (opcode >= 0x80) {
    const uint8_t modrm = FetchByte();
    const Operand dst = DecodeModRm(modrm);
    uint16_t imm = 0;
    if (opcode == 0x81) {
      imm = FetchWord();
    } else if (opcode == 0x83) {
      imm = static_cast<uint16_t>(static_cast<int8_t>(FetchByte()));
    } else {
      imm = FetchByte();
    }
    return ApplyAlu(static_cast<alu::Op>((modrm >> 3) & 7), word, dst, imm);
  }
  const auto op = static_cast<alu::Op>(opcode >> 3);
  if ((opcode & 7) >= 4) {  // AL or AX, immediate
    const uint16_t imm = word ? FetchWord() : FetchByte();
    return ApplyAlu(op, word, Operand{true, CpuRegisters::kAx, 0, 0}, imm);
  }
  const uint8_t modrm = FetchByte();
  const Operand rm = DecodeModRm(modrm);
  const Operand reg{true, static_cast<uint8_t>((modrm >> 3) & 7), 0, 0};
  if ((opcode & 2) != 0) return ApplyAlu(op, word, reg, Read(rm, word));  // reg, r/m
  ApplyAlu(op, word, rm, Read(reg, word));                                // r/m, reg
}

// F6h and F7h: TEST with an immediate, NOT, NEG, MUL, IMUL, DIV, IDIV.
void Cpu::ExecuteGroup3(bool word) {
  const uint8_t modrm = FetchByte();
  const Operand op = DecodeModRm(modrm);
  const Width width = WidthOf(word);
  uint16_t& ax = regs_.general[CpuRegisters::kAx];
  uint16_t& dx = regs_.general[CpuRegisters::kDx];
  switch ((modrm >> 3) & 7) {
    case 0:
    case 1: {  // 1 is an alias of TEST on the 8086
      const uint16_t imm = word ? FetchWord() : FetchByte();
      alu::Test(width, Read(op, word), imm, regs_.flags);
      return;
    }
    case 2:
      Write(op, word, static_cast<uint16_t>(~Read(op, word)));
      return;
    case 3:
      Write(op, word, alu::Neg(width, Read(op, word), regs_.flags));
      return;
    case 4:
    case 5:
      alu::Multiply(width, ((modrm >> 3) & 7) == 5, Read(op, word), ax, dx, regs_.flags);
      return;
    default:
      if (!alu::Divide(width, ((modrm >> 3) & 7) == 7, Read(op, word), ax, dx, regs_.flags)) {
        Interrupt(0);
      }
      return;
  }
}

// FEh and FFh: INC, DEC, and for words CALL near and far through an operand, PUSH.
void Cpu::ExecuteGroup45(bool word) {
  const uint8_t modrm = FetchByte();
  const uint8_t reg = (modrm >> 3) & 7;
  const Operand op = DecodeModRm(modrm);
  const Width width = WidthOf(word);
  switch (reg) {
    case 0:
      Write(op, word, alu::Inc(width, Read(op, word), regs_.flags));
      return;
    case 1:
      Write(op, word, alu::Dec(width, Read(op, word), regs_.flags));
      return;
    case 2:
      if (!word) break;
      {
        const uint16_t target = Read(op, true);
        Push(regs_.ip);
        regs_.ip = target;
      }
      return;
    case 3:
      if (!word || op.is_register) break;
      {
        const uint16_t ip = ReadMemory(op.segment, op.offset, true);
        FarCall(ReadMemory(op.segment, static_cast<uint16_t>(op.offset + 2), true), ip);
      }
      return;
    case 6:
      if (!word) break;
      if (op.is_register && op.code == CpuRegisters::kSp) {
        Push(static_cast<uint16_t>(regs_.general[CpuRegisters::kSp] -
                                   2));  // the 8086 pushes the new SP
      } else {
        Push(Read(op, true));
      }
      return;
    default:
      break;
  }
  Unknown();
}

// D0h-D3h: by 1 or by CL, the count unmasked.
void Cpu::ExecuteShift(uint8_t opcode) {
  const bool word = (opcode & 1) != 0;
  const uint8_t modrm = FetchByte();
  const auto op = static_cast<alu::ShiftOp>((modrm >> 3) & 7);
  if (op == alu::ShiftOp::kNone) Unknown();
  const Operand dst = DecodeModRm(modrm);
  const uint8_t count = opcode >= 0xD2 ? ByteRegister(1) : 1;  // CL
  Write(dst, word, alu::Shift(op, WidthOf(word), Read(dst, word), count, regs_.flags));
}

void Cpu::Execute(uint8_t opcode) {
  using R = CpuRegisters;
  uint16_t* g = regs_.general;
  uint16_t* s = regs_.segment;
  uint16_t& flags = regs_.flags;
  if (opcode < 0x40 && (opcode & 7) < 6) return ExecuteAlu(opcode);
  if (opcode >= 0x80 && opcode <= 0x83) return ExecuteAlu(opcode);
  if (opcode >= 0x40 && opcode <= 0x47) {
    g[opcode & 7] = alu::Inc(Width::kWord, g[opcode & 7], flags);
    return;
  }
  if (opcode >= 0x48 && opcode <= 0x4F) {
    g[opcode & 7] = alu::Dec(Width::kWord, g[opcode & 7], flags);
    return;
  }
  if (opcode >= 0x50 && opcode <= 0x57) {
    // PUSH SP pushes the value after the decrement on the 8086.
    Push(opcode == 0x54 ? static_cast<uint16_t>(g[R::kSp] - 2) : g[opcode & 7]);
    return;
  }
  if (opcode >= 0x58 && opcode <= 0x5F) {
    g[opcode & 7] = Pop();
    return;
  }
  if (opcode >= 0xB0 && opcode <= 0xB7) {
    SetByteRegister(opcode & 7, FetchByte());
    return;
  }
  if (opcode >= 0xB8 && opcode <= 0xBF) {
    g[opcode & 7] = FetchWord();
    return;
  }
  switch (opcode) {
    case 0x06:  // PUSH ES, CS, SS, DS
    case 0x0E:
    case 0x16:
    case 0x1E:
      Push(s[(opcode >> 3) & 3]);
      return;
    case 0x07:  // POP ES, SS, DS
    case 0x17:
    case 0x1F:
      s[(opcode >> 3) & 3] = Pop();
      return;
    case 0x27:
      return alu::Daa(g[R::kAx], flags);
    case 0x2F:
      return alu::Das(g[R::kAx], flags);
    case 0x37:
      return alu::Aaa(g[R::kAx], flags);
    case 0x3F:
      return alu::Aas(g[R::kAx], flags);
    case 0x84:
    case 0x85: {
      const bool word = opcode == 0x85;
      const uint8_t modrm = FetchByte();
      const Operand a = DecodeModRm(modrm);
      const Operand b{true, static_cast<uint8_t>((modrm >> 3) & 7), 0, 0};
      alu::Test(WidthOf(word), Read(a, word), Read(b, word), flags);
      return;
    }
    case 0x88:
    case 0x89:
    case 0x8A:
    case 0x8B: {
      const bool word = (opcode & 1) != 0;
      const uint8_t modrm = FetchByte();
      const Operand mem = DecodeModRm(modrm);
      const Operand reg{true, static_cast<uint8_t>((modrm >> 3) & 7), 0, 0};
      if (opcode & 2) {
        Write(reg, word, Read(mem, word));
      } else {
        Write(mem, word, Read(reg, word));
      }
      return;
    }
    case 0x8C: {
      const uint8_t modrm = FetchByte();
      Write(DecodeModRm(modrm), true, s[(modrm >> 3) & 3]);
      return;
    }
    case 0x8E: {
      const uint8_t modrm = FetchByte();
      const Operand src = DecodeModRm(modrm);
      s[(modrm >> 3) & 3] = Read(src, true);
      return;
    }
    case 0x8F: {
      const uint8_t modrm = FetchByte();
      if (((modrm >> 3) & 7) != 0) Unknown();
      const uint16_t value = Pop();  // the address is formed after SP moved
      Write(DecodeModRm(modrm), true, value);
      return;
    }
    case 0x90:
      return;
    case 0x98:
      return alu::Cbw(g[R::kAx]);
    case 0x99:
      return alu::Cwd(g[R::kAx], g[R::kDx]);
    case 0x9A: {
      const uint16_t ip = FetchWord();
      return FarCall(FetchWord(), ip);
    }
    case 0x9C:
      Push(static_cast<uint16_t>(flags | kReadAsOne));
      return;
    case 0x9D:
      flags = static_cast<uint16_t>((Pop() & kWritable) | kFixedOne);
      return;
    case 0x9E: {  // SAHF: SF ZF AF PF CF from AH
      constexpr uint16_t kLow = kSign | kZero | kAuxiliary | kParity | kCarry;
      flags = static_cast<uint16_t>((flags & ~kLow) | (ByteRegister(4) & kLow));
      return;
    }
    case 0x9F:  // LAHF
      SetByteRegister(4, static_cast<uint8_t>(flags));
      return;
    case 0xA0:
    case 0xA1:
    case 0xA2:
    case 0xA3: {
      const bool word = (opcode & 1) != 0;
      const uint16_t offset = FetchWord();
      const uint16_t seg = s[segment_override_ >= 0 ? segment_override_ : R::kDs];
      const Operand acc{true, R::kAx, 0, 0};
      if (opcode & 2) {
        WriteMemory(seg, offset, word, Read(acc, word));
      } else {
        Write(acc, word, ReadMemory(seg, offset, word));
      }
      return;
    }
    case 0xC2:
      return Return(false, FetchWord());
    case 0xC3:
      return Return(false, 0);
    case 0xC6:
    case 0xC7: {
      const bool word = opcode == 0xC7;
      const uint8_t modrm = FetchByte();
      if (((modrm >> 3) & 7) != 0) Unknown();
      const Operand dst = DecodeModRm(modrm);
      Write(dst, word, word ? FetchWord() : FetchByte());
      return;
    }
    case 0xCA:
      return Return(true, FetchWord());
    case 0xCB:
      return Return(true, 0);
    case 0xCC:
      return Interrupt(3);
    case 0xCD:
      return Interrupt(FetchByte());
    case 0xCE:
      if (flags & kOverflow) Interrupt(4);
      return;
    case 0xCF:
      regs_.ip = Pop();
      s[R::kCs] = Pop();
      flags = static_cast<uint16_t>((Pop() & kWritable) | kFixedOne);
      return;
    case 0xD0:
    case 0xD1:
    case 0xD2:
    case 0xD3:
      return ExecuteShift(opcode);
    case 0xD4:
      if (!alu::Aam(FetchByte(), g[R::kAx], flags)) Interrupt(0);
      return;
    case 0xD5:
      return alu::Aad(FetchByte(), g[R::kAx], flags);
    case 0xE8: {
      const uint16_t displacement = FetchWord();
      Push(regs_.ip);
      regs_.ip = static_cast<uint16_t>(regs_.ip + displacement);
      return;
    }
    case 0xF6:
    case 0xF7:
      return ExecuteGroup3(opcode == 0xF7);
    case 0xFE:
    case 0xFF:
      return ExecuteGroup45(opcode == 0xFF);
    default:
      break;
  }
  Unknown();
}

}  // namespace platform
