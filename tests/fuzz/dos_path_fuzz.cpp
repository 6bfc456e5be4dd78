// Fuzz entry for DOS over a host drive whose tree the input builds. The input
// is lines: "f NAME" a file, "d NAME" a directory, "l NAME\tTARGET" a link
// (names may hold '/' for a place below a directory made earlier, and any
// bytes: long names, names whose aliases collide, UTF-8 and invalid UTF-8),
// then "? PATH" lines: DOS paths (Kamenicky bytes) that are resolved,
// searched with find first / find next and opened. Nothing outside the drive
// may be read: the file beside it holds a marker that no read may give.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "dos_path.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_names.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/registers.h"
#include "platform/still_host.h"

namespace {

namespace fs = std::filesystem;
constexpr std::string_view kMarker = "OUTSIDE-MARKER";
constexpr size_t kMaxLines = 48;

// This worker's own directory: parallel workers never share files.
const fs::path& WorkDir() {
  static const fs::path dir =
      fs::temp_directory_path() / ("scrview-dos-path-fuzz-" + std::to_string(getpid()));
  return dir;
}

bool SafeName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.find('\0') != std::string_view::npos) return false;
  for (size_t start = 0; start <= name.size();) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return name.front() != '/';
}

void BuildTree(const fs::path& drive, const std::vector<std::string_view>& lines) {
  for (const std::string_view line : lines) {
    if (line.size() < 3 || line[1] != ' ') continue;
    const std::string_view rest = line.substr(2);
    const std::string_view name = rest.substr(0, rest.find('\t'));
    if (!SafeName(name)) continue;
    const fs::path at = drive / std::string(name);
    std::error_code ec;
    switch (line[0]) {
      case 'f':
        std::ofstream(at).write(name.data(), static_cast<std::streamsize>(name.size()));
        break;
      case 'd':
        fs::create_directory(at, ec);
        break;
      case 'l':
        if (rest.size() > name.size() + 1) {
          fs::create_symlink(std::string(rest.substr(name.size() + 1)), at, ec);
        }
        break;
      default:
        break;
    }
  }
}

void Probe(platform::Machine& machine, const std::string& dos_path) {
  // The resolved directory lies inside the drive.
  platform::dos::ResolvedPath resolved;
  const platform::dos::Drives drives(machine.config());
  if (platform::dos::ResolveDirectory(drives, dos_path, resolved) ==
      platform::dos::DosError::kNone) {
    char link[4096];
    const std::string proc = "/proc/self/fd/" + std::to_string(resolved.dir.get());
    const ssize_t n = readlink(proc.c_str(), link, sizeof link);
    const std::string& root = resolved.drive->host_root;
    if (n > 0 && std::string_view(link, static_cast<size_t>(n)).substr(0, root.size()) != root) {
      std::abort();
    }
  }
  // Find first / find next over it.
  const platform::FarPtr dta = machine.AllocStatic(44);
  const platform::FarPtr spec = machine.AllocStatic(128);
  machine.WriteBlock(spec, dos_path.substr(0, 120) + '\0');
  platform::Registers regs;
  regs.ax = 0x1A00;
  regs.ds = dta.segment;
  regs.dx = dta.offset;
  platform::Interrupt(0x21, regs);
  try {
    regs = {};
    regs.ax = 0x4E00;
    regs.cx = 0x17;
    regs.ds = spec.segment;
    regs.dx = spec.offset;
    platform::Interrupt(0x21, regs);
    for (int i = 0; regs.ax == 0 && i < 300; ++i) {
      regs = {};
      regs.ax = 0x4F00;
      platform::Interrupt(0x21, regs);
    }
  } catch (const platform::RuntimeError&) {
  }
  // Opening never gives what lies outside.
  try {
    const int16_t file = platform::FreeFile();
    platform::OpenForRead(dos_path, file);
    const std::string bytes = platform::ReadBytes(file, 64);
    platform::Close(file);
    if (bytes.find(kMarker) != std::string::npos) std::abort();
  } catch (const platform::RuntimeError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::StillHost host;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> tree, paths;
  for (size_t start = 0; start < input.size() && tree.size() + paths.size() < kMaxLines;) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(start, end - start);
    (line.substr(0, 2) == "? " ? paths : tree).push_back(line);
    start = end + 1;
  }
  std::error_code ec;
  fs::remove_all(WorkDir(), ec);
  const fs::path drive = WorkDir() / "drive";
  fs::create_directories(drive);
  std::ofstream(WorkDir() / "secret.txt") << kMarker;
  std::ofstream(WorkDir() / "SECRET.TXT") << kMarker;
  BuildTree(drive, tree);

  platform::MachineConfig config;
  config.drives.push_back({'C', drive});
  config.host_cwd = drive;
  platform::Machine& machine = platform::Boot(host, config);
  for (const std::string_view path : paths) Probe(machine, std::string(path.substr(2)));
  if (const auto form = platform::dos::ElevenByteForm(input.substr(0, 40));
      form && form->size() != 11) {
    std::abort();
  }
  platform::ShutdownMachine();
  return 0;
}
