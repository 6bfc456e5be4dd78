#pragma once
// The instruction executor: carries out one arithmetic, logical, shift or
// adjust instruction of the 8086 on two 16-bit operands and gives back the
// result and the flags, as the PC's processor (platform/cpu) computes them.
//
// The mnemonics are those of the instruction table: add adc sub sbb cmp and
// "or " xor tst rol ror rcl rcr shl sal shr sar not neg mul imu div idi inc
// dec aaa daa aas das aam aad cbw cwd. The name is found by a plain search of
// the table string (so "or" finds "or ", and "" finds "add"); a name that the
// table does not hold at the start of an entry prints "Instrukce XYZ není
// známa." at the text position and leaves result and flags as they were.
//
// result is AX after the instruction (op1 for cmp and tst); flags holds the
// LAHF byte (SF ZF 0 AF 0 PF 1 CF) in bits 15-8 and the result's low byte in
// bits 7-0. A divide error ("div" or "idi" by 0 or with a quotient that does
// not fit) ends the program with "Division by zero".
//
// Flags on entry: the executor does not set the processor's flags before the
// instruction. The processor keeps them from one call to the next, as only
// the executor's code changes them, and a run starts with FLAGS 0002h. So the
// carry that adc, sbb, rcl and rcr take in, the AF and CF that the
// adjustments take in, and every flag that an instruction leaves alone (all
// of them for not, cbw, cwd and a shift by 0) are those the previous call left.
#include <cstdint>
#include <string>

namespace sluzby {

void ExecInstruction(int16_t& op1, int16_t& op2, int16_t& result, int16_t& flags,
                     const std::string& mnemonic);

}  // namespace sluzby
