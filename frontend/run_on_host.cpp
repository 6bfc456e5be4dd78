#include "frontend/run_on_host.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "frontend/headless_host.h"
#include "frontend/open_window.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "screenshot.h"

namespace frontend {
namespace {

constexpr int kStatusError = 1;

std::unique_ptr<platform::Host> MakeHost(const HostOptions& options,
                                         const std::string& program_name) {
  if (options.display == Display::kHeadless) {
    return std::make_unique<HeadlessHost>(options.script, options.start_ms);
  }
  WindowOptions window = options.window;
  window.program_name = program_name;
  return OpenWindowHost(window);
}

// Runs the program to its end; the status it ends with.
int RunProgram(const std::string& program_name, const std::function<void()>& program) {
  try {
    program();
    return 0;
  } catch (const platform::ProgramEnd& end) {
    if (!end.message.empty()) ReportError(program_name, end.message);
    return end.status;
  } catch (const platform::RuntimeError& error) {
    ReportError(program_name, error.what());
    if (!error.detail().empty()) ReportError(program_name, error.detail());
    return kStatusError;
  } catch (const std::exception& error) {
    ReportError(program_name, error.what());
    return kStatusError;
  }
}

// The screen as the program left it, before the display is restored.
bool TakeScreenshot(const std::string& program_name, const std::string& file) {
  try {
    WriteScreenshot(platform::TheMachine(), file);
    return true;
  } catch (const std::exception& error) {
    ReportError(program_name, error.what());
    return false;
  }
}

}  // namespace

// Through stdio: iostreams would bring every locale facet of the C++
// library into the page's download.
void ReportError(const std::string& program_name, const std::string& message) {
  const std::string line = program_name + ": " + message + "\n";
  std::fputs(line.c_str(), stderr);
}

int RunOnHost(const HostOptions& options, const std::string& program_name,
              const std::function<void()>& program) {
  std::unique_ptr<platform::Host> host;
  try {
    host = MakeHost(options, program_name);
  } catch (const std::exception& error) {
    ReportError(program_name, error.what());
    return kStatusError;
  }
  platform::MachineConfig config;
  config.drives = options.drives;
  config.own_drives = options.own_drives;
  config.command_tail = options.command_tail;
  int status = kStatusError;
  try {
    platform::Boot(*host, std::move(config));
    status = RunProgram(program_name, program);
  } catch (const std::exception& error) {
    ReportError(program_name, error.what());
  }
  if (auto* headless = dynamic_cast<HeadlessHost*>(host.get());
      headless && platform::HasMachine()) {
    try {
      headless->FinishScript(platform::TheMachine());
    } catch (const std::exception& error) {
      ReportError(program_name, error.what());
      if (status == 0) status = kStatusError;
    }
  }
  if (options.screenshot_file && platform::HasMachine() &&
      !TakeScreenshot(program_name, *options.screenshot_file) && status == 0) {
    status = kStatusError;
  }
  try {
    platform::ShutdownMachine();
  } catch (const std::exception& error) {
    ReportError(program_name, error.what());
    if (status == 0) status = kStatusError;
  }
  return status;
}

}  // namespace frontend
