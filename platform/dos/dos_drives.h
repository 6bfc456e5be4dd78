#pragma once
// The DOS drives of the machine: host directories standing as drive letters,
// the current drive and each drive's current directory.
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace platform::dos {

struct Drive {
  char letter = 'C';
  std::string host_root;              // absolute, symlinks resolved where it exists
  std::vector<std::string> cwd_host;  // current directory: host names from the root
  std::vector<std::string> cwd_dos;   // the same as DOS names
};

// DOS keeps current directories in 64 bytes with the drive and a zero: what
// is left for the path itself.
inline constexpr size_t kMaxCurrentDirChars = 63;

class Drives {
 public:
  // Without mapped drives C: is the host root. The current drive is the one
  // whose host directory holds the host working directory (the deepest one),
  // and its current directory is the rest of that path; every other drive
  // starts at its root. Where that path cannot reach the working directory
  // (its DOS path is longer than 63 characters, or a name on the way has no
  // DOS name beneath a directory that cannot be read), the working directory
  // gets a drive of its own (AddOwnDrive), and that drive is current; with
  // every letter taken it is not reached at all (reaches_working_dir()).
  // When no drive holds it, the first of C:-Z: (else A:, B:) is current, at
  // its root. Then each of config.own_drives gets a drive of its own.
  explicit Drives(const MachineConfig& config);

  const Drive* Find(char letter) const;  // nullptr for a drive that is not mapped
  char current_letter() const { return current_; }
  const Drive& current() const { return *Find(current_); }
  // False when the working directory lies on a drive whose path cannot
  // reach it and no letter was free for a drive of its own.
  bool reaches_working_dir() const { return reaches_working_dir_; }

  // Gives host directory `host_dir` a drive of its own, as DOS's SUBST does:
  // the first letter of C:-Z: that no drive has (A: and B: are the floppy
  // drives), its root that directory and its current directory the root.
  // The letter; 0 when C: to Z: are all taken.
  char AddOwnDrive(const std::string& host_dir);

 private:
  std::vector<Drive> drives_;  // by letter
  char current_ = 'C';
  bool reaches_working_dir_ = true;
};

// The DOS current directory as AH=47h gives it: no drive, no leading backslash.
std::string CurrentDirText(const Drive& drive);

// The DOS path of an existing host file (Kamenicky bytes): relative to the
// current directory when the file lies below it, else drive and directories
// from the root, each name as DOS lists it (an alias for a long name).
// Nothing when no drive holds the file, a name on the way has no DOS name or
// its directory's DOS path is longer than 63 characters.
std::optional<std::string> DosPathOfHostFile(const Drives& drives, const std::string& host_path);

// Whether a drive's host directory holds the existing host file or directory
// `host_path` (symlinks resolved), whether DOS can name it there or not.
bool HeldByDrive(const Drives& drives, const std::string& host_path);

}  // namespace platform::dos
