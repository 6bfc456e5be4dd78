#pragma once
// Reading a whole file, and writing one so that a failure never leaves half
// of it or destroys what was there: the bytes go to a temporary file beside
// the target, which is renamed over the target only when it is complete.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace convert {

// An input, opened for reading only when it is a regular file: a FIFO, a
// device or a link to one is "not a regular file", so that no read blocks
// or goes on without end. Throws FileError.
class InputFile {
 public:
  explicit InputFile(const std::filesystem::path& file);
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();
  uint64_t size() const { return size_; }
  // Reads on from where the last read stopped, appending to `bytes` (what
  // was read of it so far), until that holds `limit` bytes or the file ends.
  void ReadUpTo(std::string& bytes, size_t limit);

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  uint64_t size_ = 0;
  uint64_t read_ = 0;
};

// The bytes of `file`, a regular file; throws FileError with the reason.
std::string ReadWholeFile(const std::filesystem::path& file);

// Called by ReplaceFile with the file that is about to be replaced (the end
// of its links) and the step that replaces it; may refuse with WriteError
// instead of running the step.
using ReplaceGuard =
    std::function<void(const std::filesystem::path& target, const std::function<void()>& replace)>;

// Writes `bytes` as `file`. A symbolic link at `file` stays and its target is
// replaced; an existing file keeps its permission bits; a device or a pipe
// at `file` is written in place. Throws WriteError, the
// target then left as it was and no temporary file left behind.
void ReplaceFile(const std::filesystem::path& file, std::string_view bytes,
                 const ReplaceGuard& guard = {});

}  // namespace convert
