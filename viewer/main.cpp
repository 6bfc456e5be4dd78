// scrview: picks the host from the command line, boots the emulated PC with
// it and runs the viewer on it.
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/host_options.h"
#include "frontend/run_on_host.h"
#include "viewer.h"

// It writes through stdio, not iostreams, which would bring every locale
// facet of the C++ library into the page's download.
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
    std::fputs(frontend::kUsageText.c_str(), stdout);
    return 0;
  }
  if (options.request == frontend::Request::kVersion) {
    std::fputs(frontend::kVersionText, stdout);
    return 0;
  }
  return frontend::RunOnHost(options, "scrview", viewer::Run);
}
