#include "dos_host.h"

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
    uint64_t read_hash = 0;  // of the host names in listing order, each ended by '\0'
    size_t read_bytes = 0;
    size_t read_count = 0;
    std::shared_ptr<const std::vector<NamedEntry>> entries;
    std::vector<uint32_t> read_position;  // where each entry stands in the listing
  };

  // The names themselves are not kept: a naming whose hash matches is
  // checked against its own entries, which hold every name read (one that
  // left a name out, for want of alias numbers, never matches).
  const Naming* Find(const std::string& read_names, size_t count) {
    const uint64_t hash = HashOf(read_names);
    const auto it = std::find_if(recent_.begin(), recent_.end(), [&](const Naming& n) {
      return n.read_hash == hash && n.read_bytes == read_names.size() && n.read_count == count &&
             SameNames(n, read_names);
    });
    if (it == recent_.end()) return nullptr;
    std::rotate(recent_.begin(), it, it + 1);  // most recent first
    return &recent_.front();
  }
  const Naming& Add(Naming naming) {
    recent_.push_front(std::move(naming));
    if (recent_.size() > kKept) recent_.pop_back();
    return recent_.front();
  }

  static uint64_t HashOf(std::string_view bytes) {
    uint64_t hash = 14695981039346656037u;  // FNV-1a
    for (char c : bytes) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211u;
    return hash;
  }

 private:
  // Enough for the directories of a path and the one searched in it.
  static constexpr size_t kKept = 8;

  static bool SameNames(const Naming& naming, const std::string& read_names) {
    std::vector<uint32_t> starts;  // of each name in listing order
    starts.reserve(naming.read_count);
    for (size_t start = 0; start < read_names.size(); start = read_names.find('\0', start) + 1) {
      starts.push_back(static_cast<uint32_t>(start));
    }
    const std::vector<NamedEntry>& entries = *naming.entries;
    if (starts.size() != entries.size()) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
      const std::string& name = entries[i].host_name;
      const size_t start = starts[naming.read_position[i]];
      // Each read name ends with '\0' (the string's own at the very end).
      if (start + name.size() > read_names.size() || read_names[start + name.size()] != '\0' ||
          read_names.compare(start, name.size(), name) != 0) {
        return false;
      }
    }
    return true;
  }

  std::deque<Naming> recent_;
};

NamingMemo::Naming NameListing(const std::string& read_names, size_t count) {
  // Where each name starts, and the end: name i is the bytes up to the '\0'
  // just before start i + 1.
  std::vector<uint32_t> starts;
  starts.reserve(count + 1);
  for (size_t start = 0; start < read_names.size(); start = read_names.find('\0', start) + 1) {
    starts.push_back(static_cast<uint32_t>(start));
  }
  starts.push_back(static_cast<uint32_t>(read_names.size()));
  const auto name = [&](uint32_t i) {
    return std::string_view(read_names.data() + starts[i], starts[i + 1] - starts[i] - 1);
  };
  std::vector<uint32_t> order(starts.size() - 1);
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return name(a) < name(b); });
  std::vector<NamedEntry> entries(order.size());
  for (size_t i = 0; i < order.size(); ++i) entries[i].host_name = name(order[i]);
  starts = {};
  NameSortedEntries(entries);
  // An entry left without a name (numbers used up) cannot be reached from DOS.
  size_t kept = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].named()) continue;
    if (kept != i) {
      entries[kept] = std::move(entries[i]);
      order[kept] = order[i];
    }
    ++kept;
  }
  entries.resize(kept);
  order.resize(kept);
  NamingMemo::Naming naming;
  naming.read_hash = NamingMemo::HashOf(read_names);
  naming.read_bytes = read_names.size();
  naming.read_count = count;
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
  if (memo != nullptr) naming = memo->Find(read_names, read_types.size());
  NamingMemo::Naming made;
  if (naming == nullptr) {
    made = NameListing(read_names, read_types.size());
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
  // Every DOS name of a listing is a valid 8.3 name, which its form holds
  // whole: comparing forms compares names.
  if (!IsValidShortName(wanted)) return nullptr;
  const NameForm form = ShortNameForm(wanted);
  for (const NamedEntry& e : entries) {
    if (e.form == form) return &e;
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
