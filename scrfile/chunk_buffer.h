#pragma once
// The run-long state that LoadScreen and SaveScreen share: the 5600-byte
// chunk buffer in the module's static data.
#include "platform/far_ptr.h"
#include "platform/machine.h"

namespace scrfile {

struct ScrfileState {
  explicit ScrfileState(platform::Machine& machine);
  platform::FarPtr chunk_buffer;
};

// The state of this machine, made on first use.
ScrfileState& PrepareScrfile();

}  // namespace scrfile
