#include "convert/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "convert/file_error.h"
#include "convert/temporary_files.h"

namespace convert {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinkHops = 40;

// The mode a newly created file gets: 0666 less the process's umask, which can
// only be read by setting it, so it is read once.
mode_t NewFileMode() {
  static std::once_flag once;
  static mode_t mode = 0644;
  std::call_once(once, [] {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    mode = 0666 & ~mask;
  });
  return mode;
}

// Where the bytes really go: the end of a chain of symbolic links at `file`.
fs::path FinalTarget(const fs::path& file) {
  fs::path target = file;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
    const fs::path next = fs::read_symlink(target, error);
    if (error) return target;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

[[noreturn]] void Fail(const fs::path& file, int error_number) {
  throw WriteError(file.string(), std::strerror(error_number));
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A device or a pipe cannot be replaced: it takes the bytes itself.
void WriteInPlace(const fs::path& file, const fs::path& target, std::string_view bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) Fail(file, errno);
  errno = 0;
  int error_number = WriteAll(fd, bytes) ? 0 : (errno != 0 ? errno : EIO);
  if (::close(fd) != 0 && error_number == 0) error_number = errno;
  if (error_number != 0) Fail(file, error_number);
}

}  // namespace

InputFile::InputFile(const fs::path& file) : file_(file) {
  // Without blocking: opening a FIFO would wait for a writer.
  fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) throw FileError(file.string(), std::strerror(errno));
  struct stat info {};
  const int error_number = ::fstat(fd_, &info) != 0 ? errno : 0;
  if (error_number != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    if (error_number != 0) throw FileError(file.string(), std::strerror(error_number));
    if (S_ISDIR(info.st_mode)) throw FileError(file.string(), std::strerror(EISDIR));
    throw FileError(file.string(), "not a regular file");
  }
  size_ = static_cast<uint64_t>(info.st_size);
}

InputFile::~InputFile() { ::close(fd_); }

void InputFile::ReadUpTo(std::string& bytes, size_t limit) {
  // As much as the file holds in one read, then a small one that finds its
  // end (or what was added since).
  constexpr size_t kSmallRead = 64 << 10;
  while (bytes.size() < limit) {
    const size_t at = bytes.size();
    const size_t left = size_ > read_ ? static_cast<size_t>(size_ - read_) : 0;
    const size_t want = std::min(limit - at, std::max(left, kSmallRead));
    bytes.resize(at + want);
    const ssize_t n = ::read(fd_, bytes.data() + at, want);
    if (n < 0 && errno == EINTR) {
      bytes.resize(at);
      continue;
    }
    if (n < 0) {
      const int error_number = errno;
      bytes.resize(at);
      throw FileError(file_.string(), std::strerror(error_number));
    }
    bytes.resize(at + static_cast<size_t>(n));
    read_ += static_cast<uint64_t>(n);
    if (n == 0) break;
  }
}

std::string ReadWholeFile(const fs::path& file) {
  InputFile input(file);
  std::string bytes;
  bytes.reserve(static_cast<size_t>(input.size()));
  input.ReadUpTo(bytes, SIZE_MAX);
  return bytes;
}

void ReplaceFile(const fs::path& file, std::string_view bytes, const ReplaceGuard& guard) {
  if (file.empty()) throw WriteError(file.string(), "no file name");
  const fs::path target = FinalTarget(file);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode) && !S_ISDIR(old.st_mode)) {
    WriteInPlace(file, target, bytes);
    return;
  }
  const std::optional<TemporaryFile> made = CreateTemporaryFile(target);
  if (!made) Fail(file, errno);
  const std::string& temp = made->path;
  const int fd = made->fd;
  const mode_t mode = exists && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : NewFileMode();
  errno = 0;
  int error_number = 0;
  if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes)) error_number = errno != 0 ? errno : EIO;
  // The file's lock goes on with a second descriptor until the rename, so
  // that the first one's close still reports what some file systems report
  // only then, before the file takes its name.
#ifdef __EMSCRIPTEN__
  const int held = -1;  // the browser runs no other program: no lock to hold
#else
  const int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (held < 0 && error_number == 0) error_number = errno;
#endif
  if (::close(fd) != 0 && error_number == 0) error_number = errno;
  auto replace = [&] {
    if (::rename(temp.c_str(), target.c_str()) != 0) error_number = errno;
  };
  if (error_number == 0) {
    try {
      guard ? guard(target, replace) : replace();
    } catch (...) {
      ::unlink(temp.c_str());
      if (held >= 0) ::close(held);
      throw;
    }
  }
  if (error_number != 0) ::unlink(temp.c_str());
  if (held >= 0) ::close(held);
  if (error_number != 0) Fail(file, error_number);
}

}  // namespace convert
