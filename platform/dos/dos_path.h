#pragma once
// DOS path resolution over the host drives: "X:" or the current drive,
// absolute or relative to that drive's current directory, '\' or '/', each
// directory looked up by its DOS name (cut to 8.3) in the host directory.
// Nothing climbs above a drive's root, and every host entry is opened beneath
// the root's descriptor, so neither a path nor a symbolic link leads out of
// the drive's directory.
#include <string>
#include <string_view>
#include <vector>

#include "dos_drives.h"
#include "dos_host.h"
#include "host_beneath.h"

namespace platform::dos {

struct SharedDirectory;

struct ResolvedPath {
  const Drive* drive = nullptr;
  std::vector<std::string> dirs;  // host names from the drive root to the directory
  std::string relative;           // the same joined with '/'
  std::string name;               // the last component as given, trailing blanks gone; "" when the
                                  // path ends with the directory ("C:", "C:\PICS\")
  BeneathRoot root;               // the drive's root, open
  UniqueFd dir;                   // the directory, open for reading where it may be, else O_PATH

  // Host path of entry `host_name` of the directory, below the root.
  std::string Below(const std::string& host_name) const;
};

// Finds the directory part of `dos_path` on the host; the last component is
// left in `name` for the caller. Failures: kPathNotFound (unmapped drive, a
// directory on the way missing or a file, an empty or wildcard directory
// name), kBadFileName (control bytes), kNotReady (the drive's host directory
// is gone), kAccessDenied, kIoError.
DosError ResolveDirectory(const Drives& drives, std::string_view dos_path, ResolvedPath& out);

// Opens directory `relative` of the drive for reading, or only for passing
// (O_PATH) where it may not be read; -1 with errno when it is not there.
int OpenDirBelow(const BeneathRoot& root, const std::string& relative);

// The listing of directory `relative` of the drive, open as `dir_fd`, shared
// while a SharedListingScope lives.
DosError ListBelow(char drive, const std::string& relative, int dir_fd, DirectoryListing& listing,
                   SharedDirectory** shared = nullptr);

// The host name of the entry that `given` (a name as the caller wrote it,
// trimmed and cut to 8.3) stands for in directory `relative`, open as
// `dir_fd`. In a directory that can be passed but not read, the name as
// given, then in upper and in lower case, is tried on the host.
// kFileNotFound when there is none.
DosError FindHostName(const BeneathRoot& root, char drive, const std::string& relative, int dir_fd,
                      const std::string& given, std::string& host_name);

}  // namespace platform::dos
