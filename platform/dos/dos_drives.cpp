#include "dos_drives.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "dos_host.h"
#include "platform/kamenicky.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;

std::string CanonicalHostPath(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) absolute = path;
  fs::path canonical = fs::weakly_canonical(absolute, ec);
  if (ec) canonical = absolute.lexically_normal();
  std::string text = canonical.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text.empty() ? "/" : text;
}

// The host names below `root` on the way to `path`; false when `path` is not inside.
bool RelativeNames(const std::string& root, const std::string& path,
                   std::vector<std::string>& names) {
  std::string rest;
  if (root == "/") {
    rest = path.substr(1);
  } else if (path == root) {
    rest = "";
  } else if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
             path[root.size()] == '/') {
    rest = path.substr(root.size() + 1);
  } else {
    return false;
  }
  names.clear();
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    if (end > start) names.push_back(rest.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

// The DOS name of entry `name` of host directory `host_dir`, as its listing
// gives it. Where the directory can be passed but not read, a name that is
// an 8.3 name already, as the host spells it in upper or in lower case, is
// its own DOS name (that is how DOS finds it there again); other names
// would need an alias that only a listing can give. Nothing when there is none.
std::optional<std::string> DosNameIn(const std::string& host_dir, const std::string& name) {
  DirectoryListing listing;
  const DosError error = ListDirectory(host_dir, listing);
  if (error == DosError::kNone) {
    for (const NamedEntry& e : *listing.entries) {
      if (e.host_name == name) return e.dos_name();
    }
    return std::nullopt;
  }
  if (error != DosError::kAccessDenied) return std::nullopt;
  const std::string upper = UpperDos(Utf8ToKamenicky(name, '\x01'));
  if (!IsValidShortName(upper)) return std::nullopt;
  if (KamenickyToUtf8(upper) != name && KamenickyToUtf8(LowerDos(upper)) != name) {
    return std::nullopt;
  }
  return upper;
}

// Walks the host names down from the root as far as they are directories that
// DOS can name within its 63 characters; false when that is not all the way.
bool SetCurrentDir(Drive& drive, const std::vector<std::string>& host_names) {
  std::vector<std::string> host;
  std::vector<std::string> names;
  size_t chars = 0;
  for (const std::string& wanted : host_names) {
    const std::optional<std::string> dos_name =
        DosNameIn(JoinHostPath(drive.host_root, host), wanted);
    if (!dos_name) break;
    host.push_back(wanted);
    if (KindOf(JoinHostPath(drive.host_root, host)) != HostKind::kDirectory) {
      host.pop_back();
      break;
    }
    const size_t more = dos_name->size() + (names.empty() ? 0 : 1);
    if (chars + more > kMaxCurrentDirChars) {
      host.pop_back();
      break;
    }
    chars += more;
    names.push_back(*dos_name);
  }
  const bool reached = host.size() == host_names.size();
  drive.cwd_host = std::move(host);
  drive.cwd_dos = std::move(names);
  return reached;
}

}  // namespace

Drives::Drives(const MachineConfig& config) {
  for (const DriveMapping& mapping : config.drives) {
    char letter = mapping.letter;
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z' || Find(letter) != nullptr) continue;
    Drive drive;
    drive.letter = letter;
    drive.host_root = CanonicalHostPath(mapping.host_dir);
    drives_.push_back(std::move(drive));
  }
  if (drives_.empty()) {
    Drive drive;
    drive.letter = 'C';
    drive.host_root = "/";
    drives_.push_back(std::move(drive));
  }
  std::sort(drives_.begin(), drives_.end(),
            [](const Drive& a, const Drive& b) { return a.letter < b.letter; });

  std::error_code ec;
  fs::path cwd = config.host_cwd;
  if (cwd.empty()) cwd = fs::current_path(ec);
  const std::string host_cwd = CanonicalHostPath(cwd);

  Drive* holder = nullptr;
  std::vector<std::string> below;
  for (Drive& drive : drives_) {
    std::vector<std::string> names;
    if (!RelativeNames(drive.host_root, host_cwd, names)) continue;
    if (holder == nullptr || drive.host_root.size() > holder->host_root.size()) {
      holder = &drive;
      below = std::move(names);
    }
  }
  if (holder != nullptr) {
    current_ = holder->letter;
    // Beyond the holder's reach the working directory becomes a drive's root
    // rather than the viewer working in an ancestor of it. (One that is gone
    // keeps the part of its path that is still there.)
    if (!SetCurrentDir(*holder, below) && KindOf(host_cwd) == HostKind::kDirectory) {
      const char own = AddOwnDrive(host_cwd);
      if (own != 0) {
        Drive& reaching = *std::find_if(drives_.begin(), drives_.end(),
                                        [this](const Drive& d) { return d.letter == current_; });
        reaching.cwd_host.clear();
        reaching.cwd_dos.clear();
        current_ = own;
      } else {
        reaches_working_dir_ = false;
      }
    }
  } else {
    // No drive holds it: the first hard drive letter, else a floppy.
    const auto first_hard = std::find_if(drives_.begin(), drives_.end(),
                                         [](const Drive& d) { return d.letter >= 'C'; });
    current_ = first_hard != drives_.end() ? first_hard->letter : drives_.front().letter;
  }
  for (const fs::path& dir : config.own_drives) AddOwnDrive(dir.string());
}

char Drives::AddOwnDrive(const std::string& host_dir) {
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if (Find(letter) != nullptr) continue;
    Drive drive;
    drive.letter = letter;
    drive.host_root = CanonicalHostPath(host_dir);
    const auto after = std::find_if(drives_.begin(), drives_.end(),
                                    [letter](const Drive& d) { return d.letter > letter; });
    drives_.insert(after, std::move(drive));
    return letter;
  }
  return 0;
}

const Drive* Drives::Find(char letter) const {
  for (const Drive& drive : drives_) {
    if (drive.letter == letter) return &drive;
  }
  return nullptr;
}

std::string CurrentDirText(const Drive& drive) {
  std::string text;
  for (const std::string& name : drive.cwd_dos) {
    if (!text.empty()) text.push_back('\\');
    text += name;
  }
  return text;
}

namespace {

// The drive whose host directory holds `file` most deeply, with the host
// names below its root; nullptr when none does.
const Drive* HoldingDrive(const Drives& drives, const std::string& file,
                          std::vector<std::string>& below) {
  const Drive* holder = nullptr;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const Drive* drive = drives.Find(letter);
    std::vector<std::string> names;
    if (drive == nullptr || !RelativeNames(drive->host_root, file, names)) continue;
    if (holder == nullptr || drive->host_root.size() > holder->host_root.size()) {
      holder = drive;
      below = std::move(names);
    }
  }
  return holder;
}

}  // namespace

bool HeldByDrive(const Drives& drives, const std::string& host_path) {
  std::error_code ec;
  const std::string file = fs::canonical(host_path, ec).string();
  std::vector<std::string> below;
  return !ec && HoldingDrive(drives, file, below) != nullptr;
}

std::optional<std::string> DosPathOfHostFile(const Drives& drives, const std::string& host_path) {
  std::error_code ec;
  const std::string file = fs::canonical(host_path, ec).string();
  if (ec) return std::nullopt;
  std::vector<std::string> below;
  const Drive* holder = HoldingDrive(drives, file, below);
  if (holder == nullptr || below.empty()) return std::nullopt;
  std::vector<std::string> dos_names;
  std::vector<std::string> host;
  size_t directory_chars = 0;
  for (const std::string& name : below) {
    std::optional<std::string> dos_name = DosNameIn(JoinHostPath(holder->host_root, host), name);
    if (!dos_name) return std::nullopt;
    if (host.size() + 1 < below.size()) {  // a directory, not the file itself
      directory_chars += dos_name->size() + (host.empty() ? 0 : 1);
    }
    dos_names.push_back(std::move(*dos_name));
    host.push_back(name);
  }
  if (directory_chars > kMaxCurrentDirChars) return std::nullopt;
  // Below the current directory of the current drive: the shorter relative path.
  size_t first = 0;
  std::string path;
  const std::vector<std::string>& cwd = holder->cwd_host;
  if (holder->letter == drives.current_letter() && cwd.size() < below.size() &&
      std::equal(cwd.begin(), cwd.end(), below.begin())) {
    first = cwd.size();
  } else {
    path = std::string(1, holder->letter) + ":\\";
  }
  for (size_t i = first; i < dos_names.size(); ++i) {
    if (i > first) path.push_back('\\');
    path += dos_names[i];
  }
  return path;
}

}  // namespace platform::dos
