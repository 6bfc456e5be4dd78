#pragma once
// The keys the graphic controls act on, as LastKey() holds them: the second
// byte of an extended key (after byte 0), or the one byte of an ordinary key;
// and the index arithmetic of controls whose cursor goes round.
namespace grovl {

namespace scan {
inline constexpr char kF3 = '=';
inline constexpr char kHome = 'G';
inline constexpr char kUp = 'H';
inline constexpr char kPgUp = 'I';
inline constexpr char kLeft = 'K';
inline constexpr char kRight = 'M';
inline constexpr char kEnd = 'O';
inline constexpr char kDown = 'P';
inline constexpr char kPgDn = 'Q';
inline constexpr char kInsert = 'R';
inline constexpr char kDelete = 'S';
}  // namespace scan

inline constexpr char kBackspace = '\b';
inline constexpr char kLineFeed = '\n';
inline constexpr char kEnter = '\r';
inline constexpr char kEsc = '\x1B';

// value modulo modulus (> 0), the remainder taking the modulus's sign.
inline int FloorModulo(int value, int modulus) {
  const int r = value % modulus;
  return r < 0 ? r + modulus : r;
}

}  // namespace grovl
