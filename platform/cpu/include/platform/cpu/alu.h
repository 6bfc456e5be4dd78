#pragma once
// The 8086's arithmetic and logic unit: each operation takes its operands
// and the FLAGS word, gives the result and sets the flags as the 8086 does,
// the ones that the manual leaves undefined among them where the 8086 is
// known to follow a rule.
#include <cstdint>

namespace platform::alu {

enum class Width { kByte, kWord };

// The eight operations of opcodes 00h-3Fh and 80h-83h, in the order of the
// ModR/M reg field.
enum class Op : uint8_t { kAdd, kOr, kAdc, kSbb, kAnd, kSub, kXor, kCmp };

// a op b; for kCmp the result is that of the subtraction (not written back).
uint16_t Arith(Op op, Width width, uint16_t a, uint16_t b, uint16_t& flags);
// TEST: the flags of a AND b.
void Test(Width width, uint16_t a, uint16_t b, uint16_t& flags);
uint16_t Inc(Width width, uint16_t a, uint16_t& flags);
uint16_t Dec(Width width, uint16_t a, uint16_t& flags);
uint16_t Neg(Width width, uint16_t a, uint16_t& flags);

// Shifts and rotates of D0h-D3h, in the order of the reg field (6 has no
// documented operation). The count is not masked: the 8086 steps `count`
// times, one bit a step, and a count of 0 changes nothing.
enum class ShiftOp : uint8_t { kRol, kRor, kRcl, kRcr, kShl, kShr, kNone, kSar };
uint16_t Shift(ShiftOp op, Width width, uint16_t value, uint8_t count, uint16_t& flags);

// MUL and IMUL: AL * src into AX, or AX * src into DX:AX. CF and OF: the
// high half is used; SF ZF AF PF as the 8086 leaves them.
void Multiply(Width width, bool is_signed, uint16_t src, uint16_t& ax, uint16_t& dx,
              uint16_t& flags);
// DIV and IDIV: AX / src (AL quotient, AH remainder), or DX:AX / src, one
// quotient bit a step as the 8086 divides, which gives its flags. False: a
// divide error (divisor 0 or a quotient that does not fit; for IDIV the
// 8086 takes only -127..127 for bytes and -32767..32767 for words), AX and DX
// then unchanged and the flags as the 8086 has them at the interrupt.
bool Divide(Width width, bool is_signed, uint16_t src, uint16_t& ax, uint16_t& dx, uint16_t& flags);

// The adjustments, on AX.
void Daa(uint16_t& ax, uint16_t& flags);
void Das(uint16_t& ax, uint16_t& flags);
void Aaa(uint16_t& ax, uint16_t& flags);
void Aas(uint16_t& ax, uint16_t& flags);
// AAM: false for base 0 (a divide error, AX unchanged).
bool Aam(uint8_t base, uint16_t& ax, uint16_t& flags);
void Aad(uint8_t base, uint16_t& ax, uint16_t& flags);

// CBW and CWD.
void Cbw(uint16_t& ax);
void Cwd(uint16_t ax, uint16_t& dx);

}  // namespace platform::alu
