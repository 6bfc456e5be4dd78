#pragma once
// The temporary files that ReplaceFile writes beside a target: named for
// what they are and for the program and process that write them
// (".NAME.PROGRAM-PID-XXXXXX.tmp"), locked by their writer as long as they
// are written, and removed by a later run of the program once no process
// holds them (as after a kill -9).
#include <filesystem>
#include <optional>
#include <string>

namespace convert {

struct TemporaryFile {
  std::string path;
  int fd = -1;  // open for reading and writing, holding the file's lock
};

// This process's temporary file for `target`, in the directory of `target`
// and locked (an open file description lock, which goes with the last
// descriptor of it). nullopt with errno set when it cannot be made.
std::optional<TemporaryFile> CreateTemporaryFile(const std::filesystem::path& target);

// Removes the temporary files in `dir` that this program left, that belong
// to this user, and that no process holds. A file that cannot be opened or
// locked is left as it is, and so is everything else.
void RemoveAbandonedTemporaryFiles(const std::filesystem::path& dir);

}  // namespace convert
