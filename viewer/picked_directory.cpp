#include "picked_directory.h"

#include "sluzby/sluzby.h"
#include "sluzby/trailing_blanks.h"

namespace viewer {
namespace {

constexpr char kDirectoryFlag = 1;

bool IsBareDrive(const std::string& directory) {
  return directory.size() == 2 && directory[1] == ':';
}

// Whether `directory` lists a subdirectory called `name` (upper case).
bool HasSubdirectory(const std::string& directory, const std::string& name) {
  std::string path = directory + (IsBareDrive(directory) ? "\\" : "");
  std::string mask = name;  // the files do not matter; few of them are listed
  const std::string list = sluzby::DirList(path, mask);
  const size_t count = list.size() / sluzby::kDirListEntryBytes;
  const size_t flags = count * sluzby::kDirListFieldBytes;
  for (size_t i = 0; i < count && list[flags + i] == kDirectoryFlag; ++i) {
    const std::string field =
        list.substr(i * sluzby::kDirListFieldBytes, sluzby::kDirListFieldBytes);
    if (sluzby::AsciiUpper(sluzby::TrimTrailingBlanks(field)) == name) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> PickedDirectory(const std::string& picked) {
  const size_t cut = picked.rfind('\\');
  if (cut == std::string::npos || cut < 2) return std::nullopt;
  std::string directory = picked.substr(0, cut);
  const std::string name = picked.substr(cut + 1);
  if (name == "..") {
    // Up one level, as the chooser goes up: C:\A\B becomes C:\A, C:\A becomes C:.
    const size_t up = directory.rfind('\\');
    if (up != std::string::npos && up >= 1) directory.erase(up);
    return directory;
  }
  if (name.empty() || !HasSubdirectory(directory, name)) return std::nullopt;
  return picked;
}

}  // namespace viewer
