#include "chunk_buffer.h"
#include "scrfile/scrfile.h"

namespace scrfile {

ScrfileState::ScrfileState(platform::Machine& machine)
    : chunk_buffer(machine.AllocStatic(kChunkBytes)) {}

ScrfileState& PrepareScrfile() { return platform::TheMachine().State<ScrfileState>(); }

void CopyBytes(const uint16_t& count, const uint16_t& source_segment, const uint16_t& source_offset,
               const uint16_t& source_step, const uint16_t& destination_segment,
               const uint16_t& destination_offset, const uint16_t& destination_step) {
  platform::Machine& machine = platform::TheMachine();
  platform::FarPtr from{source_segment, source_offset};
  platform::FarPtr to{destination_segment, destination_offset};
  for (uint32_t i = 0; i < count; ++i) {
    machine.Poke(to, machine.Peek(from));
    from.offset = static_cast<uint16_t>(from.offset + source_step);
    to.offset = static_cast<uint16_t>(to.offset + destination_step);
  }
}

}  // namespace scrfile
