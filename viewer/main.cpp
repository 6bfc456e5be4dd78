// scrview: picks the host from the command line, boots the emulated PC with
// it and runs the viewer on it.
#include <iostream>
#include <string>
#include <vector>

#include "frontend/host_options.h"
#include "frontend/run_on_host.h"
#include "viewer.h"

int main(int argc, char** argv) {
  constexpr int kStatusUsage = 2;
  frontend::HostOptions options;
  try {
    options = frontend::ParseHostOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const frontend::UsageError& error) {
    frontend::ReportError("scrview", error.what());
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
  return frontend::RunOnHost(options, "scrview", viewer::Run);
}
