#include "host_beneath.h"

#include <fcntl.h>
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#define SCRVIEW_HAVE_OPENAT2 1
#endif
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace platform::dos {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel allows on one path

std::atomic<bool> g_walk_only{false};
std::atomic<bool> g_kernel_missing{false};

// The names of `path` pushed so that the first one is at the back.
void PushNames(std::vector<std::string>& todo, std::string_view path) {
  std::vector<std::string> names;
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) names.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  todo.insert(todo.end(), names.rbegin(), names.rend());
}

// The part of an absolute link target below the root; false when the target
// lies outside it.
bool BelowRoot(const std::string& root, std::string_view target, std::string_view& rest) {
  if (root == "/") {
    rest = target.substr(1);
    return true;
  }
  if (target.substr(0, root.size()) != root) return false;
  rest = target.substr(root.size());
  if (!rest.empty() && rest.front() != '/') return false;
  return true;
}

int Fail(int error) {
  errno = error;
  return -1;
}

int Walk(const BeneathRoot& root, std::string_view relative, int flags) {
  std::vector<UniqueFd> stack;  // the directories below the root on the way
  const auto top = [&] { return stack.empty() ? root.fd.get() : stack.back().get(); };
  std::vector<std::string> todo;
  PushNames(todo, relative);
  int links = 0;
  while (!todo.empty()) {
    const std::string name = std::move(todo.back());
    todo.pop_back();
    if (name == ".") continue;
    if (name == "..") {
      if (stack.empty()) return Fail(ENOENT);  // above the root: out of the drive
      stack.pop_back();
      continue;
    }
    UniqueFd entry(::openat(top(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!entry.valid()) return -1;
    struct stat st {};
    if (::fstat(entry.get(), &st) != 0) return -1;
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) return Fail(ELOOP);
      std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0) + 256, '\0');
      const ssize_t n = ::readlinkat(entry.get(), "", target.data(), target.size());
      if (n <= 0 || static_cast<size_t>(n) == target.size()) return Fail(ENOENT);
      target.resize(static_cast<size_t>(n));
      std::string_view rest = target;
      if (target.front() == '/') {
        if (!BelowRoot(root.host_path, target, rest)) return Fail(ENOENT);
        stack.clear();
      }
      PushNames(todo, rest);
      continue;
    }
    if (!todo.empty()) {
      if (!S_ISDIR(st.st_mode)) return Fail(ENOTDIR);
      stack.push_back(std::move(entry));
      continue;
    }
    if ((flags & ~O_CLOEXEC) == O_PATH) return entry.release();
    // The last name again with the access asked for; one that has become a
    // link in the meantime is refused rather than followed.
    return ::openat(top(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
  }
  return ::openat(top(), ".", flags | O_CLOEXEC);
}

int OpenInKernel(const BeneathRoot& root, std::string_view relative, int flags) {
#ifndef SCRVIEW_HAVE_OPENAT2
  // No such call (the browser build): the walk does it.
  static_cast<void>(root), static_cast<void>(relative), static_cast<void>(flags);
  return Fail(ENOSYS);
#else
  open_how how{};
  how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  const std::string path = relative.empty() ? std::string(".") : std::string(relative);
  long fd = -1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    fd = ::syscall(SYS_openat2, root.fd.get(), path.c_str(), &how, sizeof how);
    if (fd >= 0 || errno != EAGAIN) break;  // EAGAIN: a rename raced with a ".."
  }
  return static_cast<int>(fd);
#endif
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

int OpenRootDir(const std::string& host_path) {
  return ::open(host_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

int OpenBeneath(const BeneathRoot& root, std::string_view relative, int flags) {
  if (!g_walk_only && !g_kernel_missing) {
    const int fd = OpenInKernel(root, relative, flags);
    if (fd >= 0) return fd;
    switch (errno) {
      case ENOSYS:
        g_kernel_missing = true;
        break;
      case EXDEV:   // an absolute link, or a way out: the walk tells which
      case ELOOP:   // a link the kernel would not take here
      case EAGAIN:  // renames kept racing
        break;
      default:
        return -1;
    }
  }
  return Walk(root, relative, flags);
}

void SetBeneathMode(BeneathMode mode) { g_walk_only = mode == BeneathMode::kWalkOnly; }

}  // namespace platform::dos
