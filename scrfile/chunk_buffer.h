#pragma once
// The run-long state that LoadScreen and SaveScreen share: the 5600-byte
// chunk buffer in the module's static data, and the copy routine.
#include "platform/far_ptr.h"
#include "platform/machine.h"

namespace scrfile {

struct ScrfileState {
  explicit ScrfileState(platform::Machine& machine);
  platform::FarPtr chunk_buffer;
  bool copy_routine_built = false;
  int copy_routine_builds = 0;
};

// The state of this machine, with the copy routine built on first use.
ScrfileState& PrepareScrfile();

}  // namespace scrfile
