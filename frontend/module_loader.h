#pragma once
// Parts with large libraries of their own (the window with SDL) live in
// modules that a program loads only when it needs them, so that the other
// runs start without those libraries.
#include <string>

namespace frontend {

// The entry point `entry_name` of the module `file_name`, loaded from beside
// the running program, else from the installed module directory; the module
// stays loaded for the rest of the process. Throws std::runtime_error with a
// message for the user, beginning with `what` ("the window module"), when the
// module is missing, does not load or has no such entry; `without` (may be
// empty) tells what works without it.
void* LoadModuleEntry(const std::string& file_name, const std::string& entry_name,
                      const std::string& what, const std::string& without);

}  // namespace frontend
