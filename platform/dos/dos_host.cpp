#include "platform/dos/dos_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <string_view>

#include "platform/errors.h"
#include "platform/machine.h"

namespace platform::dos {
namespace {

// The DOS names of the directories read lately, each under the host names
// exactly as the listing gave them. Naming is a function of those names alone,
// so a directory read again with the same names takes the same DOS names
// without naming them anew; any change in the names names them afresh.
class NamingMemo {
 public:
  struct Naming {
    std::string read_names;  // host names in listing order, each ended by '\0'
    std::shared_ptr<const std::vector<NamedEntry>> entries;
    std::vector<uint32_t> read_position;  // where each entry stands in the listing
  };

  const Naming* Find(const std::string& read_names) {
    const auto it = std::find_if(recent_.begin(), recent_.end(),
                                 [&](const Naming& n) { return n.read_names == read_names; });
    if (it == recent_.end()) return nullptr;
    std::rotate(recent_.begin(), it, it + 1);  // most recent first
    return &recent_.front();
  }
  const Naming& Add(Naming naming) {
    recent_.push_front(std::move(naming));
    if (recent_.size() > kKept) recent_.pop_back();
    return recent_.front();
  }

 private:
  // Enough for the directories of a path and the one searched in it.
  static constexpr size_t kKept = 8;
  std::deque<Naming> recent_;
};

NamingMemo::Naming NameListing(std::string read_names) {
  std::vector<std::string_view> names;
  for (size_t start = 0; start < read_names.size();) {
    const size_t end = read_names.find('\0', start);
    names.emplace_back(read_names.data() + start, end - start);
    start = end + 1;
  }
  std::vector<uint32_t> order(names.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return names[a] < names[b]; });
  std::vector<std::string> sorted;
  sorted.reserve(order.size());
  for (const uint32_t i : order) sorted.emplace_back(names[i]);

  std::vector<NamedEntry> entries = NameSortedEntries(std::move(sorted));
  // An entry left without a name (numbers used up) cannot be reached from DOS.
  size_t kept = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].dos_name.empty()) continue;
    if (kept != i) {
      entries[kept] = std::move(entries[i]);
      order[kept] = order[i];
    }
    ++kept;
  }
  entries.resize(kept);
  order.resize(kept);
  NamingMemo::Naming naming;
  naming.read_names = std::move(read_names);
  naming.entries = std::make_shared<const std::vector<NamedEntry>>(std::move(entries));
  naming.read_position = std::move(order);
  return naming;
}

ListedType FromDirentType(unsigned char type) {
  switch (type) {
    case DT_DIR:
      return ListedType::kDirectory;
    case DT_REG:
      return ListedType::kFile;
    case DT_LNK:
    case DT_UNKNOWN:
      return ListedType::kUnknown;
    default:
      return ListedType::kOther;
  }
}

}  // namespace

DosError FromErrno(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ELOOP:  // a link that leads nowhere DOS can go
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

DosError ListDirectory(const std::string& host_dir, DirectoryListing& listing) {
  const int fd = ::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FromErrno(errno);
  const DosError error = ListOpenDirectory(fd, listing);
  ::close(fd);
  return error;
}

DosError ListOpenDirectory(int dir_fd, DirectoryListing& listing) {
  std::string read_names;
  std::vector<ListedType> read_types;
  // The host's records straight from the kernel, a buffer at a time.
  alignas(dirent64) char buffer[32768];
  while (true) {
    // glibc takes void*, musl (the browser build) its dirent64*: both take this.
    const ssize_t n = getdents64(dir_fd, reinterpret_cast<dirent64*>(buffer), sizeof buffer);
    if (n < 0) return FromErrno(errno == EBADF ? EACCES : errno);  // EBADF: open without read
    if (n == 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* d = reinterpret_cast<const dirent64*>(buffer + at);
      at += d->d_reclen;
      if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
      read_names.append(d->d_name);
      read_names.push_back('\0');
      read_types.push_back(FromDirentType(d->d_type));
    }
  }

  const NamingMemo::Naming* naming = nullptr;
  NamingMemo* memo = HasMachine() ? &TheMachine().State<NamingMemo>() : nullptr;
  if (memo != nullptr) naming = memo->Find(read_names);
  NamingMemo::Naming made;
  if (naming == nullptr) {
    made = NameListing(std::move(read_names));
    naming = memo != nullptr ? &memo->Add(std::move(made)) : &made;
  }
  listing.entries = naming->entries;
  listing.types.resize(naming->read_position.size());
  for (size_t i = 0; i < listing.types.size(); ++i) {
    listing.types[i] = read_types[naming->read_position[i]];
  }
  return DosError::kNone;
}

DosError ReadDirectory(const std::string& host_dir, std::vector<NamedEntry>& entries) {
  DirectoryListing listing;
  const DosError error = ListDirectory(host_dir, listing);
  if (error == DosError::kNone) entries = *listing.entries;
  return error;
}

const NamedEntry* FindEntry(const std::vector<NamedEntry>& entries, const std::string& wanted) {
  if (wanted.empty()) return nullptr;
  for (const NamedEntry& e : entries) {
    if (e.dos_name == wanted) return &e;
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
