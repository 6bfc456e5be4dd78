#include "tree_digest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <sstream>

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

// FNV-1a over the file's bytes; "unreadable" when it cannot be opened.
std::string ContentHash(const fs::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return "unreadable";
  uint64_t hash = 14695981039346656037ull;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      hash = (hash ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ull;
    }
  }
  close(fd);
  return std::to_string(hash);
}

std::string EntryLine(const fs::path& path, const struct stat& status) {
  std::ostringstream line;
  line << std::oct << status.st_mode << std::dec << ' ' << status.st_size << ' '
       << status.st_mtim.tv_sec << '.' << status.st_mtim.tv_nsec << ' ';
  if (S_ISREG(status.st_mode)) {
    line << ContentHash(path);
  } else if (S_ISLNK(status.st_mode)) {
    std::error_code error;
    line << "-> " << fs::read_symlink(path, error).string();
  }
  return line.str();
}

}  // namespace

std::string TreeDigest(const fs::path& root) {
  std::map<std::string, std::string> lines;
  struct stat status {};
  if (lstat(root.c_str(), &status) == 0) lines["."] = EntryLine(root, status);
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::path& path = it->path();
    const std::string name = path.lexically_relative(root).string();
    lines[name] = lstat(path.c_str(), &status) == 0 ? EntryLine(path, status) : "gone";
  }
  if (error) lines["!"] = error.message();
  std::string digest;
  for (const auto& [name, line] : lines) digest += name + ' ' + line + '\n';
  return digest;
}

}  // namespace scrview_test
