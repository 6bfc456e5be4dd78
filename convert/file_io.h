#pragma once
// Reading a whole file, and writing one so that a failure never leaves half
// of it or destroys what was there: the bytes go to a temporary file beside
// the target, which is renamed over the target only when it is complete.
#include <filesystem>
#include <string>
#include <string_view>

namespace convert {

// The bytes of `file`; throws FileError with the system's reason.
std::string ReadWholeFile(const std::filesystem::path& file);

// Writes `bytes` as `file`. A symbolic link at `file` stays and its target is
// replaced; an existing file keeps its permission bits; a device or a pipe
// at `file` is written in place. Throws WriteError, the
// target then left as it was and no temporary file left behind.
void ReplaceFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace convert
