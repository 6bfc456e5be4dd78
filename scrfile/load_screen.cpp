#include "chunk_buffer.h"
#include "ega/scr_layout.h"
#include "platform/bios.h"
#include "platform/dos/dos.h"
#include "platform/video/vga_ports.h"
#include "platform/video/video.h"
#include "scrfile/scrfile.h"

namespace scrfile {

void LoadScreen(const std::string& name, std::string& header) {
  ScrfileState& state = PrepareScrfile();
  platform::Machine& machine = platform::TheMachine();

  // Every bit of a written byte; the map mask is set per plane below.
  platform::OutPort(platform::kGraphicsIndexPort, platform::kBitMaskRegister);
  platform::OutPort(platform::kGraphicsDataPort, 0xFF);
  platform::OutPort(platform::kSequencerIndexPort, platform::kMapMaskRegister);

  const int16_t file = platform::FreeFile();
  platform::OpenForRead(name, file);
  header = platform::ReadBytes(file, ega::kHeaderBytes);
  if (header.size() == ega::kHeaderBytes) {
    for (int16_t attribute = 0; attribute < 16; ++attribute) {
      platform::SetPalette(attribute,
                           static_cast<uint8_t>(header[ega::HeaderAttribute(attribute)]));
    }
  }

  const uint16_t chunk = kChunkBytes, one = 1, video_segment = 0xA000;
  for (int plane = 0; plane < 4; ++plane) {
    platform::OutPort(platform::kSequencerDataPort, static_cast<uint8_t>(1 << plane));
    for (uint16_t offset = 0; offset < ega::kPlaneBytes; offset += kChunkBytes) {
      std::string bytes = platform::ReadBytes(file, kChunkBytes);
      bytes.resize(kChunkBytes, 0x20);  // past the end of the file: blanks
      machine.WriteBlock(state.chunk_buffer, bytes);
      CopyBytes(chunk, state.chunk_buffer.segment, state.chunk_buffer.offset, one, video_segment,
                offset, one);
    }
  }
  platform::TellScreenFile(file);
  platform::Close(file);
}

}  // namespace scrfile
