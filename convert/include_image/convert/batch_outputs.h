#pragma once
// A run never destroys what it was given: no output replaces one of the
// run's inputs, nor an output that the run wrote from another input. Names
// are compared as the file system compares them, by the file they reach
// (device and inode), at the moment each output is renamed into place; two
// inputs whose outputs have the very same name are refused before any work.
// A file is the run's own only while a name that the run gave or wrote still
// reaches it: another run into the same directory may replace the run's
// outputs, and the file system gives the numbers that it frees to new files.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "convert/file_io.h"

namespace convert {

// For each input, "" or why its output `outputs[i]` is refused before any
// work: the name of an earlier input's output, or an existing file that is
// one of the inputs.
std::vector<std::string> RefusedOutputs(const std::vector<std::filesystem::path>& inputs,
                                        const std::vector<std::filesystem::path>& outputs);

class BatchOutputs {
 public:
  explicit BatchOutputs(const std::vector<std::filesystem::path>& inputs);
  BatchOutputs(const BatchOutputs&) = delete;
  BatchOutputs& operator=(const BatchOutputs&) = delete;

  // The guard for ReplaceFile: refuses a target that is an input or an
  // earlier output, and remembers what it let through.
  ReplaceGuard Guard();

 private:
  using Identity = std::pair<dev_t, ino_t>;
  void Replace(const std::filesystem::path& target, const std::function<void()>& replace);
  // The inputs and the outputs written so far, each by the file it reached
  // then and the name that reached it.
  std::multimap<Identity, std::filesystem::path> inputs_;
  std::map<Identity, std::filesystem::path> written_;
  std::mutex mutex_;
};

}  // namespace convert
