// The file layer of the language runtime over the host drives.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string>
#include <vector>

#include "dos_path.h"
#include "dos_state.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_names.h"
#include "platform/errors.h"
#include "platform/kamenicky.h"

namespace platform {
namespace {

using dos::DosError;

[[noreturn]] void FailWith(DosError error) { Fail(dos::Message(error)); }

// The slot of an open file number, or the end with "Bad file number".
dos::OpenFile& OpenSlot(int16_t file_number) {
  if (file_number < 1 || file_number > dos::kMaxFileNumber) Fail(msg::kBadFileNumber);
  dos::OpenFile& file = dos::Dos().files()[static_cast<size_t>(file_number)];
  if (file.fd < 0) Fail(msg::kBadFileNumber);
  return file;
}

dos::OpenFile& FreeSlot(int16_t file_number) {
  if (file_number < 1 || file_number > dos::kMaxFileNumber) Fail(msg::kBadFileNumber);
  dos::OpenFile& file = dos::Dos().files()[static_cast<size_t>(file_number)];
  if (file.fd >= 0) Fail(msg::kFileAlreadyOpen);
  return file;
}

// A name that DOS can create a file under: an 8.3 name of its own, so that
// searches find it by the name it was created with.
bool CanCreate(const std::string& name) {
  return name != "." && name != ".." && dos::IsValidShortName(dos::UpperDos(name));
}

enum class Access { kRead, kReadWrite };

// The absolute host path of entry `host_name` of the resolved directory.
std::string HostPathOf(const dos::ResolvedPath& path, const std::string& host_name) {
  std::vector<std::string> names = path.dirs;
  names.push_back(host_name);
  return dos::JoinHostPath(path.drive->host_root, names);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the existing entry `below` (host path below the drive's root) as a
// file. A directory is no file to open ("Permission denied"); a pipe or
// device of the host, and a link that leads out of the drive or nowhere, are
// not there for DOS.
int OpenExisting(const dos::BeneathRoot& root, const std::string& below, Access access) {
  const dos::UniqueFd probe(dos::OpenBeneath(root, below, O_PATH));
  struct stat st {};
  if (!probe.valid()) {
    const DosError error = dos::FromErrno(errno);
    // A name that DOS does not see held by a link: nothing to open, and no
    // file can be made under it.
    FailWith(error == DosError::kFileNotFound && access == Access::kReadWrite
                 ? DosError::kAccessDenied
                 : error);
  }
  if (::fstat(probe.get(), &st) != 0) FailWith(DosError::kIoError);
  if (S_ISDIR(st.st_mode)) Fail(msg::kPermissionDenied);
  if (!S_ISREG(st.st_mode)) Fail(msg::kFileNotFound);
  // No write bit: read-only for DOS, whoever runs the program.
  if (access == Access::kReadWrite && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    Fail(msg::kPermissionDenied);
  }
  // Without O_NONBLOCK a pipe put in the file's place would block the open.
  const int flags = (access == Access::kRead ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOCTTY;
  const int fd = dos::OpenBeneath(root, below, flags);
  if (fd < 0) FailWith(dos::FromErrno(errno));
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || !SameFile(st, opened)) {
    ::close(fd);
    Fail(msg::kFileNotFound);  // replaced between the look and the open
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Opens the file that DOS name `dos_name` stands for; `host_path` is then its
// absolute host path.
int OpenHostFile(const std::string& dos_name, Access access, std::string& host_path) {
  dos::ResolvedPath path;
  // Wildcards anywhere in a name to open are refused before any lookup.
  std::string name = dos_name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (dos::HasWildcards(name)) Fail(msg::kBadFileName);
  const DosError resolve_error = dos::ResolveDirectory(dos::Dos().drives(), name, path);
  if (resolve_error != DosError::kNone) FailWith(resolve_error);
  if (path.name.empty()) Fail(msg::kBadFileName);

  // Every name is cut to 8.3 first, as DOS does, so that open finds what a
  // search finds.
  const std::string given = dos::TrimComponent(path.name);
  if (given == "." || given == "..") Fail(msg::kPermissionDenied);  // a directory
  const std::optional<std::string> cut = dos::CutToShortName(given);
  if (!cut) Fail(access == Access::kRead ? msg::kFileNotFound : msg::kBadFileName);

  std::string host_name;
  const DosError find_error = dos::FindHostName(path.root, path.drive->letter, path.relative,
                                                path.dir.get(), *cut, host_name);
  if (find_error == DosError::kNone) {
    const int fd = OpenExisting(path.root, path.Below(host_name), access);
    host_path = HostPathOf(path, host_name);
    return fd;
  }
  if (find_error != DosError::kFileNotFound) FailWith(find_error);
  if (access == Access::kRead) Fail(msg::kFileNotFound);
  if (!CanCreate(*cut)) Fail(msg::kBadFileName);
  const std::string created_name = KamenickyToUtf8(*cut);
  const int fd = ::openat(path.dir.get(), created_name.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    // Something DOS does not see holds the name (a link that leads out, a pipe).
    FailWith(errno == EEXIST ? DosError::kAccessDenied : dos::FromErrno(errno));
  }
  host_path = HostPathOf(path, created_name);
  return fd;
}

void Open(const std::string& name, int16_t file_number, Access access) {
  dos::OpenFile& slot = FreeSlot(file_number);
  slot.fd = OpenHostFile(name, access, slot.host_path);
  slot.position = 0;
}

}  // namespace

std::string CommandTail() { return TheMachine().config().command_tail; }

int16_t FreeFile() {
  auto& files = dos::Dos().files();
  for (int n = 1; n <= dos::kMaxFileNumber; ++n) {
    if (files[static_cast<size_t>(n)].fd < 0) return static_cast<int16_t>(n);
  }
  Fail("Too many files");
}

void OpenForRead(const std::string& name, int16_t file_number) {
  Open(name, file_number, Access::kRead);
}

void OpenForReadWrite(const std::string& name, int16_t file_number) {
  Open(name, file_number, Access::kReadWrite);
}

std::string ReadBytes(int16_t file_number, int32_t count) {
  dos::OpenFile& file = OpenSlot(file_number);
  if (count < 0) IllegalFunctionCall();
  std::string bytes(static_cast<size_t>(count), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(file.fd, bytes.data() + done, bytes.size() - done,
                              static_cast<off_t>(file.position + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      FailWith(dos::FromErrno(errno) == DosError::kAccessDenied ? DosError::kAccessDenied
                                                                : DosError::kIoError);
    if (n == 0) break;  // end of file
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  file.position += static_cast<int64_t>(done);
  return bytes;
}

void WriteAt(int16_t file_number, int32_t offset, const std::string& bytes) {
  dos::OpenFile& file = OpenSlot(file_number);
  if (offset < 0) IllegalFunctionCall();
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(file.fd, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // A file opened for reading only cannot be written: EBADF from the host.
      FailWith(errno == EBADF ? DosError::kAccessDenied : dos::FromErrno(errno));
    }
    done += static_cast<size_t>(n);
  }
  file.position = int64_t{offset} + static_cast<int64_t>(done);
}

int32_t FileLength(int16_t file_number) {
  dos::OpenFile& file = OpenSlot(file_number);
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) FailWith(DosError::kIoError);
  constexpr off_t kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(st.st_size > kMax ? kMax : st.st_size);
}

void Close(int16_t file_number) {
  dos::OpenFile& file = OpenSlot(file_number);
  ::close(file.fd);
  file = dos::OpenFile{};
}

void CloseAll() { dos::Dos().CloseAll(); }

void TellScreenFile(int16_t file_number) {
  TheMachine().SetScreenFile(OpenSlot(file_number).host_path);
}

}  // namespace platform
