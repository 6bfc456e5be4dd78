#include "chunk_buffer.h"
#include "ega/scr_layout.h"
#include "platform/bios.h"
#include "platform/dos/dos.h"
#include "platform/video/vga_ports.h"
#include "scrfile/scrfile.h"

namespace scrfile {

void SaveScreen(const std::string& name, const std::string& palette) {
  ScrfileState& state = PrepareScrfile();
  platform::Machine& machine = platform::TheMachine();

  const int16_t file = platform::FreeFile();
  platform::OpenForReadWrite(name, file);
  if (!palette.empty()) {
    platform::WriteAt(file, 0, palette);
  } else if (platform::FileLength(file) < ega::kHeaderBytes) {
    platform::WriteAt(file, 0, std::string(std::begin(kDefaultHeader), std::end(kDefaultHeader)));
  }

  // The read map select is set per plane below.
  platform::OutPort(platform::kGraphicsIndexPort, platform::kBitMaskRegister);
  platform::OutPort(platform::kGraphicsDataPort, 0xFF);
  platform::OutPort(platform::kGraphicsIndexPort, platform::kReadMapSelectRegister);

  const uint16_t chunk = kChunkBytes, one = 1, video_segment = 0xA000;
  int32_t position = ega::kHeaderBytes;
  for (int plane = 0; plane < 4; ++plane) {
    platform::OutPort(platform::kGraphicsDataPort, static_cast<uint8_t>(plane));
    for (uint16_t offset = 0; offset < ega::kPlaneBytes; offset += kChunkBytes) {
      CopyBytes(chunk, video_segment, offset, one, state.chunk_buffer.segment,
                state.chunk_buffer.offset, one);
      platform::WriteAt(file, position, machine.ReadBlock(state.chunk_buffer, kChunkBytes));
      position += kChunkBytes;
    }
  }
  platform::Close(file);
}

}  // namespace scrfile
