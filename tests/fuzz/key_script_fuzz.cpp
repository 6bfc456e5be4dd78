// Fuzz entry for the key script parser: any bytes either parse into steps or
// are refused with KeyScriptError; a parsed wait is never negative.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frontend/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto steps =
        frontend::ParseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const frontend::ScriptStep& step : steps) {
      if (step.kind == frontend::ScriptStep::Kind::kWait && step.wait_ms < 0) std::abort();
      if (step.kind == frontend::ScriptStep::Kind::kSnap && step.snap_file.empty()) std::abort();
    }
  } catch (const frontend::KeyScriptError&) {
  }
  return 0;
}
