#include "dos_path.h"

#include <fcntl.h>

#include <cerrno>

#include "dos_state.h"
#include "platform/kamenicky.h"

namespace platform::dos {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    parts.emplace_back(path.substr(start, end - start));
    if (end == path.size()) break;
    start = end + 1;
  }
  return parts;
}

std::string Join(const std::string& relative, const std::string& name) {
  return relative.empty() ? name : relative + '/' + name;
}

// A failure while entering a directory: at the root the drive is not there
// (like a floppy drive without a disk), further down the path is wrong.
DosError EnteringFailure(int error, bool at_root) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      return at_root ? DosError::kNotReady : DosError::kPathNotFound;
    default:
      return FromErrno(error);
  }
}

}  // namespace

std::string ResolvedPath::Below(const std::string& host_name) const {
  return Join(relative, host_name);
}

int OpenDirBelow(const BeneathRoot& root, const std::string& relative) {
  const int fd = OpenBeneath(root, relative, O_RDONLY | O_DIRECTORY);
  if (fd >= 0 || errno != EACCES) return fd;
  return OpenBeneath(root, relative, O_PATH | O_DIRECTORY);
}

DosError ListBelow(char drive, const std::string& relative, int dir_fd, DirectoryListing& listing,
                   SharedDirectory** shared) {
  DosState* state = HasMachine() ? &Dos() : nullptr;
  if (SharedDirectory* known = state != nullptr ? state->FindShared(drive, relative) : nullptr) {
    listing = known->listing;
    if (shared != nullptr) *shared = known;
    return DosError::kNone;
  }
  const DosError error = ListOpenDirectory(dir_fd, listing);
  if (error != DosError::kNone) return error;
  if (state != nullptr && state->sharing()) {
    SharedDirectory& added = state->AddShared(SharedDirectory{drive, relative, listing, nullptr});
    if (shared != nullptr) *shared = &added;
  }
  return DosError::kNone;
}

DosError FindHostName(const BeneathRoot& root, char drive, const std::string& relative, int dir_fd,
                      const std::string& given, std::string& host_name) {
  DirectoryListing listing;
  const DosError error = ListBelow(drive, relative, dir_fd, listing);
  if (error == DosError::kNone) {
    const NamedEntry* entry = FindEntry(*listing.entries, UpperDos(given));
    if (entry == nullptr) return DosError::kFileNotFound;
    host_name = entry->host_name;
    return DosError::kNone;
  }
  if (error != DosError::kAccessDenied) return error;
  // Passable but not readable: only a name that is its own 8.3 name can be
  // met, and only as the host spells it.
  if (!IsValidShortName(UpperDos(given))) return DosError::kFileNotFound;
  for (const std::string& candidate : {given, UpperDos(given), LowerDos(given)}) {
    const std::string host = KamenickyToUtf8(candidate);
    UniqueFd probe(OpenBeneath(root, Join(relative, host), O_PATH));
    if (probe.valid()) {
      host_name = host;
      return DosError::kNone;
    }
  }
  return DosError::kFileNotFound;
}

DosError ResolveDirectory(const Drives& drives, std::string_view dos_path, ResolvedPath& out) {
  while (!dos_path.empty() && dos_path.back() == ' ') dos_path.remove_suffix(1);
  for (char c : dos_path) {
    if (static_cast<uint8_t>(c) < 0x20) return DosError::kBadFileName;
  }

  char letter = drives.current_letter();
  if (dos_path.size() >= 2 && dos_path[1] == ':') {
    letter = UpperAscii(dos_path.substr(0, 1))[0];
    dos_path.remove_prefix(2);
  }
  out = ResolvedPath{};
  out.drive = drives.Find(letter);
  if (out.drive == nullptr) return DosError::kPathNotFound;

  if (!dos_path.empty() && IsSeparator(dos_path.front())) {
    dos_path.remove_prefix(1);
  } else {
    out.dirs = out.drive->cwd_host;
  }

  std::vector<std::string> parts = SplitComponents(dos_path);
  out.name = parts.back();
  parts.pop_back();
  out.root.host_path = out.drive->host_root;
  out.root.fd = UniqueFd(OpenRootDir(out.drive->host_root));
  if (!out.root.fd.valid()) return EnteringFailure(errno, true);

  // Each directory on the way is opened once, beneath the root, and read to
  // find the next one.
  const auto enter = [&out] {
    out.relative.clear();
    for (const std::string& dir : out.dirs) out.relative = Join(out.relative, dir);
    out.dir = UniqueFd(OpenDirBelow(out.root, out.relative));
    return out.dir.valid() ? DosError::kNone : EnteringFailure(errno, out.dirs.empty());
  };
  bool entered = false;
  for (const std::string& part : parts) {
    const std::string given = TrimComponent(part);
    if (given == ".") continue;
    if (given == "..") {
      if (!out.dirs.empty()) out.dirs.pop_back();  // the root's parent is the root
      entered = false;
      continue;
    }
    if (given.empty() || HasWildcards(given)) return DosError::kPathNotFound;
    const std::optional<std::string> cut = CutToShortName(given);
    if (!cut) return DosError::kPathNotFound;
    if (!entered) {
      if (const DosError error = enter(); error != DosError::kNone) return error;
    }
    std::string host_name;
    const DosError error =
        FindHostName(out.root, letter, out.relative, out.dir.get(), *cut, host_name);
    if (error == DosError::kFileNotFound) return DosError::kPathNotFound;
    if (error != DosError::kNone) return error;
    out.dirs.push_back(std::move(host_name));
    if (const DosError enter_error = enter(); enter_error != DosError::kNone) return enter_error;
    entered = true;
  }
  if (!entered) return enter();
  return DosError::kNone;
}

}  // namespace platform::dos
