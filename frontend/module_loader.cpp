#include "frontend/module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace frontend {
namespace {

namespace fs = std::filesystem;

// Where modules are looked for, in order: beside the running program (the
// build tree, or a program moved together with its modules), then the
// installed module directory. Always absolute, so that neither the working
// directory nor the library search path can put another module in its place.
std::vector<fs::path> ModuleDirectories() {
  std::vector<fs::path> dirs;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error && program.is_absolute()) dirs.push_back(program.parent_path());
#ifdef SCRVIEW_MODULE_DIR
  if (dirs.empty() || dirs.front() != fs::path(SCRVIEW_MODULE_DIR)) {
    dirs.emplace_back(SCRVIEW_MODULE_DIR);
  }
#endif
  return dirs;
}

}  // namespace

void* LoadModuleEntry(const std::string& file_name, const std::string& entry_name,
                      const std::string& what, const std::string& without) {
  std::string looked_in;
  for (const fs::path& dir : ModuleDirectories()) {
    const fs::path file = dir / file_name;
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
      looked_in += (looked_in.empty() ? "" : " and ") + dir.string();
      continue;
    }
    // Never closed: SDL keeps threads and handlers.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) throw std::runtime_error(what + " does not load: " + dlerror());
    void* entry = dlsym(module, entry_name.c_str());
    if (entry == nullptr)
      throw std::runtime_error(file.string() + " is not " + what + " of scrview");
    return entry;
  }
  throw std::runtime_error(what + " " + file_name + " is missing from " + looked_in +
                           (without.empty() ? "" : " (" + without + ")"));
}

}  // namespace frontend
