#include "platform/dos_host.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/errors.h"

namespace platform::dos {

DosError FromErrno(int error_number) {
  switch (error_number) {
    case ENOENT:
      return DosError::kFileNotFound;
    case ENOTDIR:
      return DosError::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return DosError::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DosError::kDiskFull;
    case ENAMETOOLONG:
      return DosError::kBadFileName;
    default:
      return DosError::kIoError;
  }
}

const char* Message(DosError error) {
  switch (error) {
    case DosError::kNone:
      break;
    case DosError::kFileNotFound:
      return msg::kFileNotFound;
    case DosError::kPathNotFound:
      return msg::kPathNotFound;
    case DosError::kBadFileName:
      return msg::kBadFileName;
    case DosError::kAccessDenied:
      return msg::kPermissionDenied;
    case DosError::kDiskFull:
      return msg::kDiskFull;
    case DosError::kNotReady:
      return msg::kDiskNotReady;
    case DosError::kIoError:
      return msg::kDeviceIoError;
  }
  return msg::kDeviceIoError;
}

std::string JoinHostPath(const std::string& root, const std::vector<std::string>& relative) {
  std::string path = root;
  for (const std::string& name : relative) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    path += name;
  }
  return path;
}

DosError ReadDirectory(const std::string& host_dir, std::vector<NamedEntry>& entries) {
  DIR* dir = opendir(host_dir.c_str());
  if (dir == nullptr) return FromErrno(errno);
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* d = readdir(dir)) {
    if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) {
      names.emplace_back(d->d_name);
    }
  }
  const int read_error = errno;
  closedir(dir);
  if (read_error != 0) return FromErrno(read_error);
  entries = NameEntries(std::move(names));
  return DosError::kNone;
}

const NamedEntry* FindEntry(const std::vector<NamedEntry>& entries, const std::string& wanted) {
  if (wanted.empty()) return nullptr;
  for (const NamedEntry& e : entries) {
    if (e.dos_name == wanted) return &e;
  }
  for (const NamedEntry& e : entries) {
    if (e.long_name == wanted) return &e;
  }
  return nullptr;
}

HostKind KindOf(const std::string& host_path) {
  struct stat st {};
  if (stat(host_path.c_str(), &st) != 0) return HostKind::kMissing;
  if (S_ISDIR(st.st_mode)) return HostKind::kDirectory;
  if (S_ISREG(st.st_mode)) return HostKind::kFile;
  return HostKind::kOther;
}

}  // namespace platform::dos
