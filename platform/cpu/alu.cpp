#include "platform/cpu/alu.h"

#include "flags.h"

namespace platform::alu {
namespace {

using namespace cpu_flags;

constexpr uint32_t Mask(Width w) { return w == Width::kWord ? 0xFFFFu : 0xFFu; }
constexpr uint32_t SignBit(Width w) { return w == Width::kWord ? 0x8000u : 0x80u; }

constexpr bool EvenParity(uint32_t value) {
  uint32_t v = value & 0xFF;
  v ^= v >> 4;
  v ^= v >> 2;
  v ^= v >> 1;
  return (v & 1) == 0;
}

void Set(uint16_t& flags, uint16_t flag, bool on) {
  flags = static_cast<uint16_t>(on ? flags | flag : flags & ~flag);
}

// SF, ZF and PF of a result.
void SetSzp(uint16_t& flags, Width w, uint32_t result) {
  Set(flags, kSign, (result & SignBit(w)) != 0);
  Set(flags, kZero, (result & Mask(w)) == 0);
  Set(flags, kParity, EvenParity(result));
}

uint16_t Add(Width w, uint32_t a, uint32_t b, uint32_t carry_in, uint16_t& flags) {
  const uint32_t r = a + b + carry_in;
  Set(flags, kCarry, r > Mask(w));
  Set(flags, kAuxiliary, ((a ^ b ^ r) & 0x10) != 0);
  Set(flags, kOverflow, ((a ^ r) & (b ^ r) & SignBit(w)) != 0);
  SetSzp(flags, w, r);
  return static_cast<uint16_t>(r & Mask(w));
}

uint16_t Sub(Width w, uint32_t a, uint32_t b, uint32_t borrow_in, uint16_t& flags) {
  const uint32_t r = a - b - borrow_in;
  Set(flags, kCarry, a < b + borrow_in);
  Set(flags, kAuxiliary, ((a ^ b ^ r) & 0x10) != 0);
  Set(flags, kOverflow, ((a ^ b) & (a ^ r) & SignBit(w)) != 0);
  SetSzp(flags, w, r);
  return static_cast<uint16_t>(r & Mask(w));
}

// AND, OR, XOR, TEST: CF and OF cleared; the 8086 clears AF as well.
uint16_t Logic(Width w, uint32_t r, uint16_t& flags) {
  Set(flags, kCarry, false);
  Set(flags, kOverflow, false);
  Set(flags, kAuxiliary, false);
  SetSzp(flags, w, r);
  return static_cast<uint16_t>(r & Mask(w));
}

}  // namespace

uint16_t Arith(Op op, Width width, uint16_t a, uint16_t b, uint16_t& flags) {
  const uint32_t carry = flags & kCarry;
  switch (op) {
    case Op::kAdd:
      return Add(width, a, b, 0, flags);
    case Op::kOr:
      return Logic(width, a | b, flags);
    case Op::kAdc:
      return Add(width, a, b, carry, flags);
    case Op::kSbb:
      return Sub(width, a, b, carry, flags);
    case Op::kAnd:
      return Logic(width, a & b, flags);
    case Op::kSub:
    case Op::kCmp:
      return Sub(width, a, b, 0, flags);
    case Op::kXor:
      return Logic(width, a ^ b, flags);
  }
  return a;
}

void Test(Width width, uint16_t a, uint16_t b, uint16_t& flags) { Logic(width, a & b, flags); }

uint16_t Inc(Width width, uint16_t a, uint16_t& flags) {
  const uint16_t carry = flags & kCarry;
  const uint16_t r = Add(width, a, 1, 0, flags);
  flags = static_cast<uint16_t>((flags & ~kCarry) | carry);
  return r;
}

uint16_t Dec(Width width, uint16_t a, uint16_t& flags) {
  const uint16_t carry = flags & kCarry;
  const uint16_t r = Sub(width, a, 1, 0, flags);
  flags = static_cast<uint16_t>((flags & ~kCarry) | carry);
  return r;
}

uint16_t Neg(Width width, uint16_t a, uint16_t& flags) { return Sub(width, 0, a, 0, flags); }

uint16_t Shift(ShiftOp op, Width width, uint16_t value, uint8_t count, uint16_t& flags) {
  const uint32_t mask = Mask(width), sign = SignBit(width);
  uint32_t v = value & mask;
  for (unsigned step = 0; step < count; ++step) {
    const bool top = (v & sign) != 0, bottom = (v & 1) != 0;
    const bool carry = (flags & kCarry) != 0;
    switch (op) {
      case ShiftOp::kRol:
        v = ((v << 1) | (top ? 1 : 0)) & mask;
        Set(flags, kCarry, top);
        break;
      case ShiftOp::kRor:
        v = (v >> 1) | (bottom ? sign : 0);
        Set(flags, kCarry, bottom);
        break;
      case ShiftOp::kRcl:
        v = ((v << 1) | (carry ? 1 : 0)) & mask;
        Set(flags, kCarry, top);
        break;
      case ShiftOp::kRcr:
        v = (v >> 1) | (carry ? sign : 0);
        Set(flags, kCarry, bottom);
        break;
      case ShiftOp::kShl:
      case ShiftOp::kNone:
        v = (v << 1) & mask;
        Set(flags, kCarry, top);
        break;
      case ShiftOp::kShr:
        v >>= 1;
        Set(flags, kCarry, bottom);
        break;
      case ShiftOp::kSar:
        v = (v >> 1) | (v & sign);
        Set(flags, kCarry, bottom);
        break;
    }
    // OF of the step: the sign changed (left), or the two top bits differ (right).
    const bool new_top = (v & sign) != 0;
    if (op == ShiftOp::kRol || op == ShiftOp::kRcl || op == ShiftOp::kShl || op == ShiftOp::kNone) {
      Set(flags, kOverflow, new_top != ((flags & kCarry) != 0));
    } else {
      Set(flags, kOverflow, new_top != ((v & (sign >> 1)) != 0));
    }
    if (op >= ShiftOp::kShl) {
      SetSzp(flags, width, v);
      Set(flags, kAuxiliary, op != ShiftOp::kShr && op != ShiftOp::kSar && (v & 0x10) != 0);
    }
  }
  return static_cast<uint16_t>(v);
}

void Multiply(Width width, bool is_signed, uint16_t src, uint16_t& ax, uint16_t& dx,
              uint16_t& flags) {
  bool high_used = false;
  uint32_t high = 0;
  if (width == Width::kByte) {
    if (is_signed) {
      const int32_t p = static_cast<int8_t>(ax & 0xFF) * static_cast<int8_t>(src & 0xFF);
      ax = static_cast<uint16_t>(p);
      high_used = p != static_cast<int8_t>(p);
    } else {
      ax = static_cast<uint16_t>((ax & 0xFF) * (src & 0xFF));
      high_used = (ax >> 8) != 0;
    }
    high = ax >> 8;
  } else {
    if (is_signed) {
      const int32_t p = static_cast<int16_t>(ax) * static_cast<int16_t>(src);
      ax = static_cast<uint16_t>(p);
      dx = static_cast<uint16_t>(static_cast<uint32_t>(p) >> 16);
      high_used = p != static_cast<int16_t>(p);
    } else {
      const uint32_t p = uint32_t{ax} * src;
      ax = static_cast<uint16_t>(p);
      dx = static_cast<uint16_t>(p >> 16);
      high_used = dx != 0;
    }
    high = dx;
  }
  // The 8086 tests the high half by adding to it the sign of the low half
  // (0 for MUL): the flags of that addition are the undefined SF ZF AF PF.
  const uint32_t low_sign = is_signed ? (width == Width::kByte ? ax >> 7 & 1 : ax >> 15) : 0;
  Add(width, high, low_sign, 0, flags);
  Set(flags, kCarry, high_used);
  Set(flags, kOverflow, high_used);
}

namespace {

// The 8086's division loop on magnitudes: high:low by divisor, one quotient
// bit a step. The flags are those of its last trial subtraction (a step
// whose shifted-out bit makes the subtraction certain does not set them),
// CF the complement of the quotient's top bit. False: the quotient does not
// fit (high >= divisor), with the flags of that comparison.
bool DivideSteps(Width w, uint32_t high, uint32_t low, uint32_t divisor, uint32_t& quotient,
                 uint32_t& remainder, uint16_t& flags) {
  const uint32_t mask = Mask(w);
  const unsigned bits = w == Width::kWord ? 16 : 8;
  Sub(w, high, divisor, 0, flags);
  if ((flags & kCarry) == 0) return false;
  uint32_t carry = 1;  // the quotient bits go in complemented
  for (unsigned step = 0; step < bits; ++step) {
    const uint32_t out_low = low >> (bits - 1) & 1;
    low = (low << 1 | carry) & mask;
    const uint32_t out_high = high >> (bits - 1) & 1;
    high = (high << 1 | out_low) & mask;
    if (out_high != 0) {
      high = (high - divisor) & mask;
      carry = 0;
      continue;
    }
    const uint16_t difference = Sub(w, high, divisor, 0, flags);
    if ((flags & kCarry) == 0) {
      high = difference;
      carry = 0;
    } else {
      carry = 1;
    }
  }
  low = (low << 1 | carry) & mask;
  quotient = ~low & mask;
  remainder = high;
  Set(flags, kCarry, (quotient & SignBit(w)) == 0);
  return true;
}

}  // namespace

bool Divide(Width width, bool is_signed, uint16_t src, uint16_t& ax, uint16_t& dx,
            uint16_t& flags) {
  const uint32_t mask = Mask(width), sign = SignBit(width);
  const unsigned bits = width == Width::kWord ? 16 : 8;
  // The dividend as high:low halves of the operand's width.
  uint32_t high = width == Width::kWord ? dx : uint32_t{ax} >> 8;
  uint32_t low = width == Width::kWord ? ax : ax & 0xFFu;
  uint32_t divisor = src & mask;
  bool negative_dividend = false, negative_divisor = false;
  if (is_signed) {
    negative_dividend = (high & sign) != 0;
    negative_divisor = (divisor & sign) != 0;
    if (negative_dividend) {
      const uint64_t dividend = (uint64_t{high} << bits | low);
      const uint64_t magnitude =
          ((uint64_t{1} << (2 * bits)) - dividend) & ((uint64_t{1} << (2 * bits)) - 1);
      high = static_cast<uint32_t>(magnitude >> bits) & mask;
      low = static_cast<uint32_t>(magnitude) & mask;
    }
    if (negative_divisor) divisor = (0u - divisor) & mask;
  }
  uint32_t quotient = 0, remainder = 0;
  if (!DivideSteps(width, high, low, divisor, quotient, remainder, flags)) return false;
  if (is_signed) {
    // A magnitude from the sign bit up does not fit: -128 (-32768) neither.
    if ((quotient & sign) != 0) return false;
    Set(flags, kCarry, false);
    Set(flags, kOverflow, false);
    if (negative_dividend != negative_divisor) quotient = (0u - quotient) & mask;
    if (negative_dividend) remainder = (0u - remainder) & mask;
  }
  if (width == Width::kWord) {
    ax = static_cast<uint16_t>(quotient);
    dx = static_cast<uint16_t>(remainder);
  } else {
    ax = static_cast<uint16_t>(remainder << 8 | quotient);
  }
  return true;
}

void Daa(uint16_t& ax, uint16_t& flags) {
  const uint8_t old_al = static_cast<uint8_t>(ax);
  const bool old_af = (flags & kAuxiliary) != 0, old_cf = (flags & kCarry) != 0;
  uint32_t al = old_al;
  if ((al & 0x0F) > 9 || old_af) {
    al += 6;
    Set(flags, kAuxiliary, true);
  } else {
    Set(flags, kAuxiliary, false);
  }
  // The 8086 compares with 9Fh when AF was set on entry.
  if (old_al > (old_af ? 0x9F : 0x99) || old_cf) {
    al += 0x60;
    Set(flags, kCarry, true);
  } else {
    Set(flags, kCarry, false);
  }
  SetSzp(flags, Width::kByte, al);
  Set(flags, kOverflow, ((old_al ^ al) & ((al - old_al) ^ al) & 0x80) != 0);
  ax = static_cast<uint16_t>((ax & 0xFF00) | (al & 0xFF));
}

void Das(uint16_t& ax, uint16_t& flags) {
  const uint8_t old_al = static_cast<uint8_t>(ax);
  const bool old_af = (flags & kAuxiliary) != 0, old_cf = (flags & kCarry) != 0;
  uint32_t al = old_al;
  if ((al & 0x0F) > 9 || old_af) {
    al -= 6;
    Set(flags, kAuxiliary, true);
  } else {
    Set(flags, kAuxiliary, false);
  }
  if (old_al > (old_af ? 0x9F : 0x99) || old_cf) {
    al -= 0x60;
    Set(flags, kCarry, true);
  } else {
    Set(flags, kCarry, false);
  }
  SetSzp(flags, Width::kByte, al);
  Set(flags, kOverflow, ((old_al ^ (old_al - al)) & (old_al ^ al) & 0x80) != 0);
  ax = static_cast<uint16_t>((ax & 0xFF00) | (al & 0xFF));
}

void Aaa(uint16_t& ax, uint16_t& flags) {
  uint32_t al = ax & 0xFF, ah = ax >> 8;
  const bool adjust = (al & 0x0F) > 9 || (flags & kAuxiliary) != 0;
  if (adjust) {
    al += 6;
    ah += 1;
  }
  SetSzp(flags, Width::kByte, al);
  Set(flags, kOverflow, adjust && (ax & 0x80) == 0 && (al & 0x80) != 0);
  Set(flags, kAuxiliary, adjust);
  Set(flags, kCarry, adjust);
  ax = static_cast<uint16_t>((ah & 0xFF) << 8 | (al & 0x0F));
}

void Aas(uint16_t& ax, uint16_t& flags) {
  uint32_t al = ax & 0xFF, ah = ax >> 8;
  const bool adjust = (al & 0x0F) > 9 || (flags & kAuxiliary) != 0;
  if (adjust) {
    al -= 6;
    ah -= 1;
  }
  SetSzp(flags, Width::kByte, al);
  Set(flags, kOverflow, adjust && (ax & 0x80) != 0 && (al & 0x80) == 0);
  Set(flags, kAuxiliary, adjust);
  Set(flags, kCarry, adjust);
  ax = static_cast<uint16_t>((ah & 0xFF) << 8 | (al & 0x0F));
}

bool Aam(uint8_t base, uint16_t& ax, uint16_t& flags) {
  if (base == 0) {
    // The 8086 raises the error with the flags of a zero result.
    SetSzp(flags, Width::kByte, 0);
    flags = static_cast<uint16_t>(flags & ~(kAuxiliary | kCarry | kOverflow));
    return false;
  }
  const uint32_t al = ax & 0xFF;
  ax = static_cast<uint16_t>((al / base) << 8 | (al % base));
  SetSzp(flags, Width::kByte, ax & 0xFF);
  Set(flags, kAuxiliary, false);
  Set(flags, kCarry, false);
  Set(flags, kOverflow, false);
  return true;
}

void Aad(uint8_t base, uint16_t& ax, uint16_t& flags) {
  // The 8086 adds AH * base to AL with the ALU: CF, AF and OF come from that addition.
  const uint32_t product = ((ax >> 8) * base) & 0xFF;
  const uint16_t al = Add(Width::kByte, ax & 0xFF, product, 0, flags);
  ax = al;
}

void Cbw(uint16_t& ax) { ax = static_cast<uint16_t>(static_cast<int8_t>(ax & 0xFF)); }

void Cwd(uint16_t ax, uint16_t& dx) { dx = (ax & 0x8000) != 0 ? 0xFFFF : 0; }

}  // namespace platform::alu
