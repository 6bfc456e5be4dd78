#pragma once
// End-to-end test support: runs a program (the built scrview above all) with
// arguments in a given directory, with a time limit, and gives back what it
// wrote and how it ended; reads screenshots and takes stock of directories.
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/video/screen_image.h"

namespace scrview_test {

struct RunResult {
  int status = -1;         // exit status; 128 + signal number when killed by one
  std::string out;         // standard output
  std::string err;         // standard error
  bool timed_out = false;  // killed at the time limit
};

// Runs `program` with `args` in `cwd` (empty: the test's own), standard input
// empty; kills it when it has run `timeout` in real time.
RunResult RunCommand(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::filesystem::path& cwd = {},
                     std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The built scrview: $SCRVIEW_BINARY_DIR/viewer/scrview, else the one of this
// build tree.
std::filesystem::path ScrviewBinary();
// The built scrconv, in the same tree.
std::filesystem::path ScrconvBinary();

// RunCommand of the built scrview.
RunResult RunScrview(const std::vector<std::string>& args, const std::filesystem::path& cwd = {},
                     std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The libraries that a run under LD_DEBUG=files loaded, as their names
// without ".so" and version ("libz"), from what it wrote to standard error.
std::vector<std::string> LoadedLibraries(const std::string& ld_debug_output);

// A PNG file as a screen image of 0xRRGGBB pixels; nullopt when it cannot be read.
std::optional<platform::ScreenImage> ReadPng(const std::filesystem::path& file);

// A palette PNG as written by scrview and scrconv: its palette and one index
// per pixel, read by libpng; of a picture of at most four attributes, written
// at one or two bits a pixel, the 16 attributes' colours and each pixel's
// attribute, as its egAT chunk gives them. nullopt when it cannot be read or
// is of another kind.
struct PalettePng {
  int width = 0;
  int height = 0;
  int bit_depth = 0;
  std::vector<uint32_t> palette;  // 0xRRGGBB
  std::vector<uint8_t> pixels;
  std::string attribute_chunk;  // empty without one
};
std::optional<PalettePng> ReadPalettePng(const std::filesystem::path& file);

// Every file under `dir` (relative path with '/' -> contents), directories as
// "name/" -> "": equal stocks mean nothing was created, changed or removed.
std::map<std::string, std::string> DirectoryStock(const std::filesystem::path& dir);

// A fresh empty directory for one test under the system's temporary directory.
std::filesystem::path FreshTempDir(const std::string& name);
// The same for a test that runs programs as an unprivileged user, who must
// reach it: under /tmp when the system's temporary directory is private, as
// libpam-tmpdir makes root's (/tmp/user/0, mode 0700).
std::filesystem::path FreshSharedTempDir(const std::string& name);

}  // namespace scrview_test
