// The DOS path by which the program knows a loaded file: the page maps its
// files to drive C: at /c, the current directory, and asks the DOS layer
// for the name that a listing of the file's directory gives it.
#include <emscripten.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "page_result.h"
#include "platform/dos/host_command_line.h"
#include "platform/kamenicky.h"
#include "platform/machine.h"

extern "C" {

// "C:\PICS\ŽLUŤOU~1.SCR" (UTF-8) for the host file `host_path` below `c_root`.
EMSCRIPTEN_KEEPALIVE int scrview_dos_path(const char* host_path, const char* c_root) {
  try {
    platform::MachineConfig config;
    config.drives.push_back({'C', c_root});
    config.host_cwd = c_root;
    const auto path = platform::dos::DosPathOnDrives(config, host_path);
    if (!path) throw std::runtime_error("the file has no DOS name");
    const std::string text = platform::KamenickyToUtf8(*path);
    return frontend::PageResult(text.size() >= 2 && text[1] == ':' ? text : "C:\\" + text);
  } catch (const std::exception& error) {
    return frontend::PageFailure(error);
  }
}

}  // extern "C"
