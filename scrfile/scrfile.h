#pragma once
// SCR pictures: one screen of the 640 x 350, 16-colour mode as a 16-byte
// palette header followed by the four bit planes of 28000 bytes each.
#include <cstdint>
#include <string>

namespace scrfile {

inline constexpr int kHeaderBytes = 16;
inline constexpr int kPlaneBytes = 28000;
inline constexpr int kChunkBytes = 5600;                           // 70 rows of 80 bytes
inline constexpr int kFileBytes = kHeaderBytes + 4 * kPlaneBytes;  // 112016

// The palette attribute whose value stands at header offset i (and, the
// mapping being its own inverse, the header offset of attribute i).
constexpr int HeaderAttribute(int i) { return (i & ~6) | (i & 2) << 1 | (i & 4) >> 1; }

// The header written when a picture is saved without a palette.
inline constexpr uint8_t kDefaultHeader[kHeaderBytes] = {0,  1, 4,  5,  2,  3,  20, 7,
                                                         56, 9, 36, 45, 18, 27, 54, 63};

// Shows an SCR file: palette from the header, planes into display memory.
// `header` receives the header bytes read (16, or the whole shorter file).
void LoadScreen(const std::string& name, std::string& header);

// Writes the screen to an SCR file. An empty palette keeps the header of an
// existing file of at least 16 bytes and writes the default header otherwise.
void SaveScreen(const std::string& name, const std::string& palette);

// Copies count bytes from source to destination, the offsets stepping modulo
// 65536 within their segments. Touches no adapter register.
void CopyBytes(const uint16_t& count, const uint16_t& source_segment, const uint16_t& source_offset,
               const uint16_t& source_step, const uint16_t& destination_segment,
               const uint16_t& destination_offset, const uint16_t& destination_step);

}  // namespace scrfile
