#pragma once
// The host side of the DOS drives: reading directory names and telling what
// a host failure means to DOS.
#include <string>
#include <vector>

#include "platform/dos_names.h"

namespace platform::dos {

// What went wrong, in the terms DOS reports.
enum class DosError {
  kNone,
  kFileNotFound,
  kPathNotFound,
  kBadFileName,
  kAccessDenied,
  kDiskFull,
  kNotReady,
  kIoError,
};

DosError FromErrno(int error_number);
// The program-ending message for a failure of the file layer.
const char* Message(DosError error);

// Host path of `relative` (host names) under `root`.
std::string JoinHostPath(const std::string& root, const std::vector<std::string>& relative);

// The entries of a host directory with their DOS names, sorted by host name.
// "." and ".." are not among them.
DosError ReadDirectory(const std::string& host_dir, std::vector<NamedEntry>& entries);

// The entry that DOS name `wanted` (normalised: NormalizeComponent) stands for:
// its 8.3 name or alias, else its host name in any letter case.
const NamedEntry* FindEntry(const std::vector<NamedEntry>& entries, const std::string& wanted);

// Host file types that DOS shows: directories and regular files (after symlinks).
enum class HostKind { kMissing, kDirectory, kFile, kOther };
HostKind KindOf(const std::string& host_path);

}  // namespace platform::dos
