// scrview: picks the host from the command line, boots the emulated PC with
// it and runs the viewer on it.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/headless_host.h"
#include "frontend/host_options.h"
#include "frontend/png_writer.h"
#include "frontend/sdl_host.h"
#include "platform/errors.h"
#include "platform/frame.h"
#include "platform/machine.h"
#include "viewer/viewer.h"

namespace {

constexpr int kStatusError = 1;
constexpr int kStatusUsage = 2;

void Report(const std::string& message) { std::cerr << "scrview: " << message << '\n'; }

std::unique_ptr<platform::Host> MakeHost(const frontend::HostOptions& options) {
  if (options.display == frontend::Display::kHeadless) {
    return std::make_unique<frontend::HeadlessHost>(options.script, options.start_ms);
  }
  return std::make_unique<frontend::SdlHost>(options.window);
}

// Runs the viewer to its end; the status it ends with.
int RunViewer() {
  try {
    viewer::Run();
    return 0;
  } catch (const platform::ProgramEnd& end) {
    if (!end.message.empty()) Report(end.message);
    return end.status;
  } catch (const platform::RuntimeError& error) {
    Report(error.what());
    return kStatusError;
  } catch (const std::exception& error) {
    Report(error.what());
    return kStatusError;
  }
}

// The screen as the program left it, before the display is restored.
bool TakeScreenshot(const std::string& file) {
  try {
    platform::Frame frame;
    platform::RenderFrame(platform::TheMachine(), frame);
    frontend::WritePng(frame, file);
    return true;
  } catch (const std::exception& error) {
    Report(error.what());
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  frontend::HostOptions options;
  try {
    options = frontend::ParseHostOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const frontend::UsageError& error) {
    Report(error.what());
    return kStatusUsage;
  }
  if (options.request == frontend::Request::kHelp) {
    std::cout << frontend::kUsageText;
    return 0;
  }
  if (options.request == frontend::Request::kVersion) {
    std::cout << frontend::kVersionText;
    return 0;
  }

  std::unique_ptr<platform::Host> host;
  try {
    host = MakeHost(options);
  } catch (const std::exception& error) {
    Report(error.what());
    return kStatusError;
  }
  platform::MachineConfig config;
  config.drives = options.drives;
  config.command_tail = options.command_tail;
  int status = kStatusError;
  try {
    platform::Boot(*host, std::move(config));
    status = RunViewer();
  } catch (const std::exception& error) {
    Report(error.what());
  }
  if (options.screenshot_file && platform::HasMachine() &&
      !TakeScreenshot(*options.screenshot_file) && status == 0) {
    status = kStatusError;
  }
  try {
    platform::ShutdownMachine();
  } catch (const std::exception& error) {
    Report(error.what());
    if (status == 0) status = kStatusError;
  }
  return status;
}
