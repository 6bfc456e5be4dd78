#include "module_loader.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

// The module directory of the installed tree that a program of one's own was
// built against: the CMake package compiles a definition of it into such a
// program. scrview and scrconv have none; their tree is found from their place.
extern "C" [[gnu::weak]] const char scrview_package_module_dir[];

namespace frontend {
namespace {

namespace fs = std::filesystem;

// Where modules are looked for, in order: beside the running program (the
// build tree, or a program moved together with its modules), then the module
// directory of the tree that the program is installed in, found from the
// program's own place so that a tree installed at any prefix, or moved, finds
// its own modules; then, for a program of one's own, the module directory of
// the installed tree it was built against, wherever that tree was installed
// or moved to; last the module directory of the configured prefix. Always
// absolute, so that neither the working directory nor the library search path
// can put another module in its place.
std::vector<fs::path> ModuleDirectories() {
  std::vector<fs::path> dirs;
  const auto add = [&dirs](const fs::path& dir) {
    if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(dir);
  };
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error && program.is_absolute()) {
    add(program.parent_path());
#ifdef SCRVIEW_MODULE_DIR_FROM_BINDIR
    add((program.parent_path() / SCRVIEW_MODULE_DIR_FROM_BINDIR).lexically_normal());
#endif
  }
  if (scrview_package_module_dir != nullptr) {
    const fs::path package_dir(scrview_package_module_dir);
    if (package_dir.is_absolute()) add(package_dir.lexically_normal());
  }
#ifdef SCRVIEW_MODULE_DIR
  add(fs::path(SCRVIEW_MODULE_DIR).lexically_normal());
#endif
  return dirs;
}

// "A", "A and B", "A, B and C".
std::string JoinedPlaces(const std::vector<fs::path>& dirs) {
  std::string joined;
  for (size_t i = 0; i < dirs.size(); ++i) {
    if (i > 0) joined += i + 1 == dirs.size() ? " and " : ", ";
    joined += dirs[i].string();
  }
  return joined;
}

}  // namespace

void* LoadModuleEntry(const std::string& file_name, const std::string& entry_name,
                      const std::string& what, const std::string& without) {
  const std::vector<fs::path> dirs = ModuleDirectories();
  for (const fs::path& dir : dirs) {
    const fs::path file = dir / file_name;
    std::error_code error;
    if (!fs::is_regular_file(file, error)) continue;
    // Never closed: SDL keeps threads and handlers.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) throw std::runtime_error(what + " does not load: " + dlerror());
    void* entry = dlsym(module, entry_name.c_str());
    if (entry == nullptr)
      throw std::runtime_error(file.string() + " is not " + what + " of scrview");
    return entry;
  }
  throw std::runtime_error(what + " " + file_name + " is missing from " + JoinedPlaces(dirs) +
                           (without.empty() ? "" : " (" + without + ")"));
}

}  // namespace frontend
