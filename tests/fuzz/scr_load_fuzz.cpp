// Any bytes as an SCR file: the loader shows them or refuses a palette
// colour, and never reads or writes outside its buffers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/still_host.h"
#include "platform/video/video.h"
#include "scrfile/scrfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::StillHost host;
  static const std::filesystem::path dir = [] {
    // This worker's own directory: parallel workers never share files.
    auto d =
        std::filesystem::temp_directory_path() / ("scrview-scr-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  std::ofstream(dir / "F.SCR", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  platform::MachineConfig config;
  config.drives.push_back({'C', dir});
  config.host_cwd = dir;
  platform::Boot(host, config);
  platform::SetGraphicsMode();
  std::string header;
  try {
    scrfile::LoadScreen("F.SCR", header);
  } catch (const platform::RuntimeError&) {
    // a header byte above 63
  }
  platform::ShutdownMachine();
  return 0;
}
