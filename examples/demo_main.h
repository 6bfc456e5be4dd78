#pragma once
// What the example programs share: the command line of scrview's host
// options, the run on the host it asks for, and names for the keys that end
// a control.
#include <functional>
#include <string>

namespace examples {

// What a demo takes besides the host options.
enum class Tail { kAny, kNone };

// Parses the host options of argv (usage errors, words where the demo takes
// none among them: status 2, pointing to the demo's --help), prints `usage`
// for --help, and runs `demo` on the host; `demo` gets the command tail and
// fills a report that is printed on standard output when not empty.
int DemoMain(int argc, char** argv, const char* program_name, const char* usage,
             const std::function<void(const std::string& command_tail, std::string& report)>& demo,
             Tail tail = Tail::kAny);

// A key as LastKey() holds it, for people: Enter, Esc, Space, Up, ..., a printable
// character in quotes (in UTF-8), else its bytes in hex.
std::string KeyName(const std::string& key);

}  // namespace examples
