#pragma once
// The DOS calls of the directory and drive services, through the register
// record, with their buffers as static blocks in emulated memory.
#include <cstdint>
#include <string>

#include "platform/far_ptr.h"
#include "platform/machine.h"

namespace sluzby {

inline constexpr uint32_t kSearchRecordBytes = 44;
inline constexpr uint32_t kSpecBytes = 65;  // 64 characters and the 0 byte
inline constexpr uint32_t kDirectoryBufferBytes = 64;
inline constexpr size_t kMaxSpecChars = kSpecBytes - 1;

// Offsets in the search record that a find call fills.
inline constexpr uint16_t kAttributeOffset = 21;
inline constexpr uint16_t kNameOffset = 30;
inline constexpr uint16_t kNameFieldBytes = 12;

inline constexpr uint8_t kDirectoryAttribute = 0x10;
inline constexpr uint16_t kFilesAttributes = 0x07;  // normal, read-only, hidden, system
inline constexpr uint16_t kNoMoreFiles = 18;

// The module's static blocks, made once per machine.
struct DosBlocks {
  explicit DosBlocks(platform::Machine& machine);
  platform::FarPtr search_record;
  platform::FarPtr spec;
  platform::FarPtr directory_buffer;
};

DosBlocks& Blocks();

// INT 21h 1Ah: the search record becomes the disk transfer area.
void SetTransferArea(platform::FarPtr area);
// Writes text and a 0 byte into the search pattern block. False (nothing
// written) when the text is longer than the block allows.
bool WriteSpec(const std::string& text);
// INT 21h 4Eh with the search pattern block; AX after the call.
uint16_t FindFirst(uint16_t attributes);
// INT 21h 4Fh; AX after the call.
uint16_t FindNext();

}  // namespace sluzby
