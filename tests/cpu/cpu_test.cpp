// The processor through machine code in the machine's memory: the 8086's own
// behaviours, the operand forms, calls, returns, interrupts and the faults.
#include "platform/cpu/cpu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "tests/support/machine_fixture.h"

namespace {

using platform::CpuRegisters;
using platform::FarPtr;
using R = platform::CpuRegisters;

constexpr FarPtr kCode{0x8000, 0x0000};

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (uint8_t b : bytes) {
    char part[4];
    std::snprintf(part, sizeof part, "%02X ", b);
    text += part;
  }
  return text;
}

class CpuTest : public scrview_test::MachineTest {
 protected:
  platform::Cpu& cpu() { return platform::TheCpu(); }
  CpuRegisters& regs() { return cpu().registers(); }

  // Places `code` at kCode and runs it to its end (at most `max_steps`).
  platform::RunEnd Run(const std::vector<uint8_t>& code, uint64_t max_steps = 100) {
    for (size_t i = 0; i < code.size(); ++i) {
      machine_->Poke(kCode.Linear() + static_cast<uint32_t>(i), code[i]);
    }
    regs().segment[R::kCs] = kCode.segment;
    regs().ip = kCode.offset;
    return cpu().RunUntil(FarPtr{kCode.segment, static_cast<uint16_t>(code.size())}, max_steps);
  }
};

struct AxCase {
  std::vector<uint8_t> code;
  uint16_t ax, cx, flags_in;
  uint16_t ax_out, flags_out;  // flags compared as OF SF ZF AF PF CF
  const char* what;
};

// Where the 8086 differs from the processors after it.
TEST_F(CpuTest, BehavesAsThe8086WhereLaterProcessorsDiffer) {
  // clang-format off
  const AxCase cases[] = {
      {{0xD3, 0xE0}, 0x1234, 0x0020, 0x0002, 0x0000, 0x0046, "SHL AX,CL by 32 is not masked to 0"},
      {{0xD3, 0xD0}, 0x1234, 0x00FF, 0x0002, 0x1234, 0x0002, "RCL AX,CL by 255 = 15 x 17 steps: back where it started"},
      {{0xD3, 0xD0}, 0x1234, 0x0011, 0x0002, 0x1234, 0x0002, "RCL AX,CL by 17"},
      {{0xD2, 0xC0}, 0x0081, 0x0009, 0x0002, 0x0003, 0x0803, "ROL AL,CL by 9 is by 1"},
      {{0x37, 0x90}, 0x00FF, 0x0000, 0x0002, 0x0105, 0x0017, "AAA adds 6 to AL alone, 1 to AH"},
      {{0x3F, 0x90}, 0x0200, 0x0000, 0x0012, 0x010A, 0x0097, "AAS with AF: AL - 6, AH - 1"},
      {{0x27, 0x90}, 0x009B, 0x0000, 0x0012, 0x00A1, 0x0092, "DAA with AF, 9Bh: no +60h"},
      {{0x27, 0x90}, 0x00A0, 0x0000, 0x0012, 0x0006, 0x0017, "DAA with AF, A0h: +66h"},
      {{0x2F, 0x90}, 0x009B, 0x0000, 0x0012, 0x0095, 0x0096, "DAS with AF, 9Bh: no -60h"},
      {{0xF6, 0xF9}, 0xFF81, 0x00FF, 0x0002, 0x007F, 0x0046, "IDIV -127 by -1"},
      {{0x23, 0xC1}, 0x00FF, 0x000F, 0x0013, 0x000F, 0x0006, "AND clears AF"},
  };
  // clang-format on
  for (const AxCase& c : cases) {
    regs().general[R::kAx] = c.ax;
    regs().general[R::kCx] = c.cx;
    regs().flags = c.flags_in;
    ASSERT_EQ(Run(c.code), platform::RunEnd::kStopped) << c.what;
    EXPECT_EQ(regs().general[R::kAx], c.ax_out) << c.what;
    EXPECT_EQ(regs().flags & 0x08D5, c.flags_out & 0x08D5) << c.what;
  }
}

TEST_F(CpuTest, DivideErrorsEndTheProgramThroughInterrupt0) {
  struct Case {
    uint16_t ax, cx;
    std::vector<uint8_t> code;
    const char* what;
  };
  const Case cases[] = {
      {0xFF80, 0x0001, {0xF6, 0xF9}, "IDIV with quotient -128"},
      {0x0080, 0x0001, {0xF6, 0xF9}, "IDIV with quotient 128"},
      {0x1234, 0x0000, {0xF6, 0xF1}, "DIV by 0"},
      {0x1234, 0x0012, {0xF6, 0xF1}, "DIV with quotient 258"},
      {0x0012, 0x0000, {0xD4, 0x00}, "AAM base 0"},
  };
  for (const Case& c : cases) {
    regs().general[R::kAx] = c.ax;
    regs().general[R::kCx] = c.cx;
    try {
      Run(c.code);
      ADD_FAILURE() << c.what << " ran on";
    } catch (const platform::RuntimeError& e) {
      EXPECT_STREQ(e.what(), "Division by zero") << c.what;
    }
  }
}

// The word forms (F7h) through DX:AX, and the byte forms through memory.
TEST_F(CpuTest, WordMultiplyAndDivideUseDxAx) {
  struct Case {
    uint8_t modrm;  // F7h /4 MUL, /5 IMUL, /6 DIV, /7 IDIV, with CX
    uint16_t dx, ax, cx;
    uint16_t dx_out, ax_out;
    bool carry;  // MUL and IMUL: the high half is used
  };
  const Case cases[] = {
      {0xE1, 0x0000, 0xFFFF, 0xFFFF, 0xFFFE, 0x0001, true},   // MUL
      {0xE1, 0x1234, 0x0100, 0x0010, 0x0000, 0x1000, false},  // MUL: DX overwritten
      {0xE9, 0x0000, 0xFFFF, 0xFFFF, 0x0000, 0x0001, false},  // IMUL -1 * -1
      {0xE9, 0x0000, 0x8000, 0x0002, 0xFFFF, 0x0000, true},   // IMUL -32768 * 2
      {0xF1, 0x0001, 0x0000, 0x0010, 0x0000, 0x1000, false},  // DIV 10000h / 10h
      {0xF1, 0x000F, 0xFFFF, 0x0010, 0x000F, 0xFFFF, false},  // DIV, largest quotient
      {0xF9, 0xFFFF, 0xFFF9, 0x0002, 0xFFFF, 0xFFFD, false},  // IDIV -7 / 2
      {0xF9, 0x0000, 0x0007, 0xFFFE, 0x0001, 0xFFFD, false},  // IDIV 7 / -2
      {0xF9, 0xFFFF, 0x8001, 0x0001, 0x0000, 0x8001, false},  // IDIV -32767 / 1
  };
  auto& g = regs().general;
  for (const Case& c : cases) {
    g[R::kDx] = c.dx, g[R::kAx] = c.ax, g[R::kCx] = c.cx;
    Run({0xF7, c.modrm});
    const std::string what =
        "F7 " + Hex({c.modrm}) + "DX:AX " +
        Hex({uint8_t(c.dx >> 8), uint8_t(c.dx), uint8_t(c.ax >> 8), uint8_t(c.ax)}) + "CX " +
        Hex({uint8_t(c.cx >> 8), uint8_t(c.cx)});
    EXPECT_EQ(g[R::kDx], c.dx_out) << what;
    EXPECT_EQ(g[R::kAx], c.ax_out) << what;
    if (c.modrm < 0xF0) {
      EXPECT_EQ((regs().flags & 1) != 0, c.carry) << what;
    }
  }
  // IDIV with a quotient of -32768 is a divide error, as -128 is for bytes.
  g[R::kDx] = 0xFFFF, g[R::kAx] = 0x8000, g[R::kCx] = 0x0001;
  EXPECT_THROW(Run({0xF7, 0xF9}), platform::RuntimeError);
  // DIV byte [BX] divides by memory.
  regs().segment[R::kDs] = 0x7000;
  g[R::kBx] = 0x0020;
  machine_->Poke(0x70020, 0x07);
  g[R::kAx] = 100;
  Run({0xF6, 0x37});
  EXPECT_EQ(g[R::kAx], 0x020E);  // 14 remainder 2
}

// Every memory form of ModR/M: MOV AX,[form] reads the word at the address
// the form names, BP forms in SS, the others in DS.
TEST_F(CpuTest, ModRmMemoryFormsAddressTheRightWord) {
  auto& g = regs().general;
  auto& s = regs().segment;
  g[R::kBx] = 0x0100, g[R::kBp] = 0x0200, g[R::kSi] = 0x0030, g[R::kDi] = 0x0004;
  s[R::kDs] = 0x7000, s[R::kSs] = 0x7100, s[R::kEs] = 0x7200;
  const uint16_t base[8] = {0x0130, 0x0104, 0x0230, 0x0204, 0x0030, 0x0004, 0x0200, 0x0100};
  const bool in_stack[8] = {false, false, true, true, false, false, true, false};
  for (uint8_t mod = 0; mod < 3; ++mod) {
    for (uint8_t rm = 0; rm < 8; ++rm) {
      std::vector<uint8_t> code = {0x8B, static_cast<uint8_t>(mod << 6 | rm)};
      uint16_t offset = base[rm];
      bool stack = in_stack[rm];
      if (mod == 0 && rm == 6) {
        code.insert(code.end(), {0x34, 0x12});  // [1234h]
        offset = 0x1234, stack = false;
      } else if (mod == 1) {
        code.push_back(0xFE);  // -2
        offset = static_cast<uint16_t>(offset - 2);
      } else if (mod == 2) {
        code.insert(code.end(), {0x00, 0x10});  // +1000h
        offset = static_cast<uint16_t>(offset + 0x1000);
      }
      const uint16_t segment = stack ? s[R::kSs] : s[R::kDs];
      const auto marker = static_cast<uint16_t>(0xA000 | mod << 8 | rm);
      machine_->PokeWord(FarPtr{segment, offset}.Linear(), marker);
      g[R::kAx] = 0;
      Run(code);
      EXPECT_EQ(g[R::kAx], marker) << "code " << Hex(code);
      // With an ES: prefix the same offset in ES.
      machine_->PokeWord(FarPtr{s[R::kEs], offset}.Linear(), static_cast<uint16_t>(~marker));
      code.insert(code.begin(), 0x26);
      Run(code);
      EXPECT_EQ(g[R::kAx], static_cast<uint16_t>(~marker)) << "code " << Hex(code);
    }
  }
}

TEST_F(CpuTest, ByteRegistersAndMemoryDestinations) {
  auto& g = regs().general;
  regs().segment[R::kDs] = 0x7000;
  g[R::kBx] = 0x0010;
  machine_->PokeWord(0x70010, 0x00F0);
  Run({
      0xB5, 0x12,              // mov ch, 12h
      0x88, 0xEB,              // mov bl, ch
      0x00, 0x6F, 0xFE,        // add [bx-2], ch     F0h + 12h: the byte only
      0x83, 0x47, 0xFE, 0xFF,  // add word [bx-2], -1
  });
  EXPECT_EQ(g[R::kCx] >> 8, 0x12);
  EXPECT_EQ(g[R::kBx], 0x0012);
  EXPECT_EQ(machine_->PeekWord(0x70010), 0x0001);
  Run({
      0xFE, 0x47, 0xFE,  // inc byte [bx-2]
      0xF7, 0x57, 0xFE,  // not word [bx-2]
  });
  EXPECT_EQ(machine_->PeekWord(0x70010), 0xFFFD);
}

void RecordService(platform::Registers& record) {
  record.bx = static_cast<uint16_t>(record.ax + 1);
  record.flags |= platform::kCarryFlag;
}

TEST_F(CpuTest, CallsReturnsAndInterruptsKeepTheStackInStep) {
  auto& g = regs().general;
  const uint16_t sp = g[R::kSp];
  const uint32_t procedures = FarPtr{kCode.segment, 0x0100}.Linear();
  const std::vector<uint8_t> near_proc = {
      0x8B, 0xEC,        // 0100: mov bp, sp
      0x8B, 0x56, 0x02,  // 0102: mov dx, [bp+2]   the argument
      0xC2, 0x02, 0x00,  // 0105: ret 2
  };
  const std::vector<uint8_t> far_proc = {0xBB, 0x55, 0x55, 0xCB};  // 0110: mov bx, 5555h; retf
  const std::vector<uint8_t> handler = {
      0x9C, 0x5E,        // 0120: pushf; pop si    the flags inside the handler
      0xB9, 0x66, 0x66,  // mov cx, 6666h
      0xCF,              // iret
  };
  const auto place = [&](uint32_t at, const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) machine_->Poke(at++, b);
  };
  place(procedures, near_proc);
  place(procedures + 0x10, far_proc);
  place(procedures + 0x20, handler);
  machine_->PokeWord(0x60 * 4, 0x0120);
  machine_->PokeWord(0x60 * 4 + 2, kCode.segment);
  regs().flags = 0x0202;  // IF set
  ASSERT_EQ(Run({
                0xB8, 0x34, 0x12,              // mov ax, 1234h
                0x50,                          // push ax
                0xE8, 0xF9, 0x00,              // call 0100h
                0x9A, 0x10, 0x01, 0x00, 0x80,  // call far 8000:0110
                0xCD, 0x60,                    // int 60h
            }),
            platform::RunEnd::kStopped);
  EXPECT_EQ(g[R::kDx], 0x1234);
  EXPECT_EQ(g[R::kBx], 0x5555);
  EXPECT_EQ(g[R::kCx], 0x6666);
  EXPECT_EQ(g[R::kSi], 0xF002) << "the handler runs with IF clear; bits 12-15 read as 1";
  EXPECT_EQ(regs().flags, 0x0202);
  EXPECT_EQ(g[R::kSp], sp);

  // A vector of 0000:0000 is the machine's own service, given the registers.
  machine_->SetInterruptHandler(0x61, RecordService);
  regs().flags = 0x0002;
  Run({0xB8, 0x07, 0x00, 0xCD, 0x61});  // mov ax, 7; int 61h
  EXPECT_EQ(g[R::kBx], 8);
  EXPECT_EQ(regs().flags & platform::kCarryFlag, platform::kCarryFlag);
  EXPECT_EQ(g[R::kSp], sp);
}

TEST_F(CpuTest, PushPopAndTheFlagTransfers) {
  auto& g = regs().general;
  auto& s = regs().segment;
  s[R::kDs] = 0x7000;
  g[R::kAx] = 0xFFFF;
  Run({
      0x1E,        // push ds
      0x07,        // pop es
      0x9E,        // sahf        AH = FFh: SF ZF AF PF CF set
      0x9C,        // pushf
      0x5A,        // pop dx
      0xB4, 0x00,  // mov ah, 0
      0x9F,        // lahf
      0x52,        // push dx
      0x31, 0xD2,  // xor dx, dx (changes the flags)
      0x9D,        // popf
  });
  EXPECT_EQ(s[R::kEs], 0x7000);
  EXPECT_EQ(g[R::kDx], 0);
  EXPECT_EQ(g[R::kAx], 0xD7FF) << "LAHF: SF ZF 0 AF 0 PF 1 CF";
  EXPECT_EQ(regs().flags, 0x00D7) << "POPF gave back the flags of SAHF";
}

TEST_F(CpuTest, AnUnknownOpcodeEndsTheProgramNamingTheAddressAndBytes) {
  for (const std::vector<uint8_t>& code : {std::vector<uint8_t>{0xF4, 0x01},     // HLT
                                           std::vector<uint8_t>{0x0F, 0x02},     // POP CS
                                           std::vector<uint8_t>{0xD3, 0xF0}}) {  // shift /6
    try {
      Run(code);
      ADD_FAILURE() << Hex(code) << "ran";
    } catch (const platform::RuntimeError& e) {
      EXPECT_STREQ(e.what(), "Illegal function call") << Hex(code);
      EXPECT_NE(e.detail().find("8000:0000: " + Hex(code)), std::string::npos) << e.detail();
    }
  }
}

TEST_F(CpuTest, ARunEndsAtItsStepBound) {
  EXPECT_EQ(Run({0xE8, 0xFD, 0xFF}, 10000), platform::RunEnd::kStepLimit)  // call itself
      << "a procedure that calls itself without end";
}

}  // namespace
