// Any list of input names (one a line) in a batch into "out": every output
// stays a file directly in "out", no two outputs that go ahead share a name,
// and each refused input has its reason. Seeded from corpus/batch_names_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "convert/batch_outputs.h"
#include "convert/conversions.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kMostInputs = 64;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<fs::path> inputs, outputs;
  for (size_t at = 0; at <= text.size() && inputs.size() < kMostInputs;) {
    const size_t end = std::min(text.find('\n', at), text.size());
    inputs.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  const fs::path out_dir = "out";
  for (const fs::path& in : inputs) {
    const fs::path name = convert::OutputName(in);
    if (name.has_parent_path() || name == "." || name == ".." || name.empty()) std::abort();
    outputs.push_back(out_dir / name);
  }
  const std::vector<std::string> refused = convert::RefusedOutputs(inputs, outputs);
  if (refused.size() != inputs.size()) std::abort();
  std::set<fs::path> going_ahead;
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (!refused[i].empty()) continue;
    if (!going_ahead.insert(outputs[i].lexically_normal()).second) std::abort();
  }
  return 0;
}
