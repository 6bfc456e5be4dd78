#pragma once
// Runs a program of the system on the emulated PC, on the host that the
// command line asks for, and ends it as scrview ends: status 0 on a regular
// return, the status of a ProgramEnd, 1 with "NAME: MESSAGE" on standard
// error for a runtime error; the screenshot is taken before the display is
// restored.
#include <functional>
#include <string>

#include "frontend/host_options.h"

namespace frontend {

// Prints "NAME: MESSAGE" on standard error.
void ReportError(const std::string& program_name, const std::string& message);

int RunOnHost(const HostOptions& options, const std::string& program_name,
              const std::function<void()>& program);

}  // namespace frontend
