#pragma once
// The DOS command tail of a command line given on the host: its words joined
// with single blanks, each word that names an existing host file as that
// file's DOS path on the machine's drives, every other word in the code page.
// A file on a drive whose path cannot reach it (too deep for DOS, or beneath
// a directory that cannot be read) is reached on a drive of its own.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace platform::dos {

// The DOS command line holds 127 bytes with its closing CR.
inline constexpr size_t kMaxCommandTailBytes = 126;

enum class TailFault {
  kNone,
  kNotInCodePage,  // a character that the code page lacks, in a word that names no DOS file
  kTooLong,        // more than kMaxCommandTailBytes
};

struct HostCommandTail {
  std::string tail;  // in the code page; complete only without a fault
  TailFault fault = TailFault::kNone;
  char32_t unmapped = 0;  // the first character the code page lacks (kNotInCodePage)
};

// `words` are host text (UTF-8); `config` gives the drives and the host
// working directory as the machine will have them. The directory of a file
// that needs a drive of its own is added to config.own_drives.
HostCommandTail CommandTailOfHostWords(MachineConfig& config,
                                       const std::vector<std::string>& words);

// The DOS path (in the code page) of host file `host_path` on the drives
// that `config` maps, as a listing of its directory names it; nothing when
// none of them holds it.
std::optional<std::string> DosPathOnDrives(const MachineConfig& config,
                                           const std::string& host_path);

}  // namespace platform::dos
