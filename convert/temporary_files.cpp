#include "convert/temporary_files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>

namespace convert {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSuffix = ".tmp";
constexpr size_t kRandomChars = 6;  // mkostemps's XXXXXX
constexpr size_t kLongestName = 100;
constexpr size_t kLongestProgram = 32;
constexpr int kAttempts = 100;

// The program's name as its files carry it: no '.' or '/' that would make
// the name ambiguous.
std::string ProgramName() {
  std::string name = program_invocation_short_name != nullptr ? program_invocation_short_name : "";
  if (name.size() > kLongestProgram) name.resize(kLongestProgram);
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '.' || c == '/'; }, '_');
  return name.empty() ? "program" : name;
}

// The whole file, for writing (the writer) or reading (a remover, which
// must not change what it finds).
bool Lock(int fd, short type, int command) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  while (::fcntl(fd, command, &lock) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// ".NAME.PROGRAM-PID-XXXXXX.tmp" with this PROGRAM, a NAME of at least one
// character and a PID of digits.
bool IsTemporaryFileOf(std::string_view name, const std::string& program) {
  if (name.size() < 2 || name[0] != '.' || !name.ends_with(kSuffix)) return false;
  name.remove_suffix(kSuffix.size());
  if (name.size() < kRandomChars + 1) return false;
  const std::string_view random = name.substr(name.size() - kRandomChars);
  if (!std::all_of(random.begin(), random.end(),
                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
    return false;
  }
  name.remove_suffix(kRandomChars);
  if (!name.ends_with('-')) return false;
  name.remove_suffix(1);
  const size_t other = name.find_last_not_of("0123456789");
  const size_t digits = other == std::string_view::npos ? name.size() : name.size() - other - 1;
  if (digits == 0) return false;
  name.remove_suffix(digits);
  const std::string tail = "." + program + "-";
  return name.size() > tail.size() + 1 && name.ends_with(tail);
}

}  // namespace

std::optional<TemporaryFile> CreateTemporaryFile(const fs::path& target) {
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string name = target.filename().string();
  if (name.size() > kLongestName) name.resize(kLongestName);  // within NAME_MAX with the rest
  const std::string pattern =
      (dir / ("." + name + "." + ProgramName() + "-" + std::to_string(::getpid()) + "-XXXXXX" +
              std::string(kSuffix)))
          .string();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    TemporaryFile file{pattern, -1};
    file.fd = ::mkostemps(file.path.data(), static_cast<int>(kSuffix.size()), O_CLOEXEC);
    if (file.fd < 0) return std::nullopt;
    // A run removing abandoned files may hold the lock for a moment, and
    // may have removed this one before its writer held it: then another.
    // Where the file system has no locks, the file is written all the same,
    // and no run can lock it to remove it.
#ifdef __EMSCRIPTEN__
    // The browser runs no other program, and its file systems tell a file's
    // identity differently through a descriptor and through its name.
    return file;
#endif
    if (!Lock(file.fd, F_WRLCK, F_OFD_SETLKW)) return file;
    struct stat held {
    }, named{};
    if (::fstat(file.fd, &held) == 0 && ::lstat(file.path.c_str(), &named) == 0 &&
        SameFile(held, named)) {
      return file;
    }
    ::close(file.fd);
  }
  errno = EEXIST;
  return std::nullopt;
}

void RemoveAbandonedTemporaryFiles(const fs::path& dir) {
  const std::string program = ProgramName();
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryFileOf(name, program)) continue;
    const int fd =
        ::openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    // A writer holds its file's lock until the file has its final name; a
    // shared lock here fails while it does, and holds the writer off while
    // the file is removed.
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        Lock(fd, F_RDLCK, F_OFD_SETLK) &&
        ::fstatat(dir_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(held, named)) {
      ::unlinkat(dir_fd, name.c_str(), 0);
    }
    ::close(fd);
  }
  ::close(dir_fd);
}

}  // namespace convert
