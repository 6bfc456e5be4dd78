#include "demo_main.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <vector>

#include "frontend/host_options.h"
#include "frontend/run_on_host.h"
#include "platform/kamenicky.h"

namespace examples {
namespace {

constexpr int kStatusUsage = 2;

const char* ExtendedKeyName(char scan) {
  switch (scan) {
    case 'H':
      return "Up";
    case 'P':
      return "Down";
    case 'K':
      return "Left";
    case 'M':
      return "Right";
    case 'G':
      return "Home";
    case 'O':
      return "End";
    case 'I':
      return "PgUp";
    case 'Q':
      return "PgDn";
    default:
      return nullptr;
  }
}

}  // namespace

int DemoMain(int argc, char** argv, const char* program_name, const char* usage,
             const std::function<void(const std::string& command_tail, std::string& report)>& demo,
             Tail tail) {
  frontend::HostOptions options;
  try {
    options =
        frontend::ParseHostOptions(std::vector<std::string>(argv + 1, argv + argc), program_name);
  } catch (const frontend::UsageError& error) {
    frontend::ReportError(program_name, error.what());
    return kStatusUsage;
  }
  if (tail == Tail::kNone && options.request == frontend::Request::kRun &&
      options.command_tail.find_first_not_of(' ') != std::string::npos) {
    const std::string words =
        options.command_tail.substr(options.command_tail.find_first_not_of(' '));
    frontend::ReportError(program_name, "takes no arguments, not '" +
                                            platform::KamenickyToUtf8(words) + "' (see " +
                                            program_name + " --help)");
    return kStatusUsage;
  }
  if (options.request != frontend::Request::kRun) {
    if (options.request == frontend::Request::kHelp) {
      std::cout << usage << '\n' << frontend::kHostOptionsText;
    } else {
      std::cout << frontend::kVersionText;
    }
    return 0;
  }
  std::string report;
  const int status =
      frontend::RunOnHost(options, program_name, [&] { demo(options.command_tail, report); });
  if (!report.empty()) std::cout << report << '\n';
  return status;
}

std::string KeyName(const std::string& key) {
  if (key == "\r") return "Enter";
  if (key == "\n") return "LF";
  if (key == "\x1B") return "Esc";
  if (key == " ") return "Space";
  if (key.size() == 2 && key[0] == '\0') {
    if (const char* name = ExtendedKeyName(key[1])) return name;
  }
  if (key.size() == 1 && static_cast<uint8_t>(key[0]) > ' ') {
    std::string quoted = "'";
    quoted += platform::KamenickyToUtf8(key);
    return quoted += "'";
  }
  std::string name;
  for (char c : key) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%s%02X", name.empty() ? "" : " ", static_cast<uint8_t>(c));
    name += hex;
  }
  return name;
}

}  // namespace examples
