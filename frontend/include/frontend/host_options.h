#pragma once
// The command line of scrview: every word that starts with "--" is a host
// option (a value goes in the next word, or after '='); all other words,
// joined with single blanks, are the DOS command tail.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/key_script.h"
#include "frontend/window_options.h"
#include "platform/machine.h"

namespace frontend {

enum class Display { kWindow, kHeadless };
enum class Request { kRun, kHelp, kVersion };

struct HostOptions {
  Request request = Request::kRun;
  Display display = Display::kWindow;
  std::vector<platform::DriveMapping> drives;
  std::vector<ScriptStep> script;
  std::optional<std::string> screenshot_file;
  int64_t start_ms = 12 * 3600 * 1000;
  WindowOptions window;
  std::string command_tail;  // in the code page
  // Directories of the command line's host files that get drives of their own.
  std::vector<std::filesystem::path> own_drives;
};

// A command line that cannot be run; main() prints it and ends with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `args` are the words after the program name; an unknown option points to
// `program`'s --help.
HostOptions ParseHostOptions(const std::vector<std::string>& args,
                             const std::string& program = "scrview");

// HH:MM:SS as milliseconds since midnight; nullopt when malformed.
std::optional<int64_t> ParseTimeOfDay(const std::string& text);

// scrview's --help: what it does, then the host options.
extern const std::string kUsageText;
// The host options, the key script and the exit statuses, as every program
// on the emulated PC takes them through RunOnHost; a demo's --help ends with it.
extern const char* const kHostOptionsText;
extern const char* const kVersionText;

}  // namespace frontend
