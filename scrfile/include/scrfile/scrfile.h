#pragma once
// SCR pictures on the emulated PC: a file laid out as ega/scr_layout.h says,
// loaded onto the 640 x 350, 16-colour screen and saved from it in chunks.
#include <cstdint>
#include <string>

#include "ega/scr_layout.h"

namespace scrfile {

inline constexpr int kChunkBytes = 70 * ega::kBytesPerRow;  // 5600

// The header written when a picture is saved without a palette.
inline constexpr uint8_t kDefaultHeader[ega::kHeaderBytes] = {0,  1, 4,  5,  2,  3,  20, 7,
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
