#include "tests/e2e/run_scrview.h"

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace scrview_test {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void ChildFail(const char* what) {
  const std::string message =
      std::string("run_scrview: ") + what + ": " + std::strerror(errno) + "\n";
  (void)!write(STDERR_FILENO, message.data(), message.size());
  _exit(127);
}

}  // namespace

RunResult RunCommand(const fs::path& program, const std::vector<std::string>& args,
                     const fs::path& cwd, std::chrono::milliseconds timeout) {
  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("run_scrview: no pipe");
  }
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("run_scrview: cannot fork");
  if (pid == 0) {
    const int null_in = open("/dev/null", O_RDONLY);
    if (null_in < 0 || dup2(null_in, STDIN_FILENO) < 0) ChildFail("stdin");
    if (dup2(out_pipe[1], STDOUT_FILENO) < 0 || dup2(err_pipe[1], STDERR_FILENO) < 0) {
      ChildFail("dup2");
    }
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) ChildFail("chdir");
    execv(argv[0], argv.data());
    ChildFail("exec");
  }
  close(out_pipe[1]);
  close(err_pipe[1]);

  RunResult result;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_pipes = 2;
  while (open_pipes > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      result.timed_out = true;
      break;
    }
    if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (const pollfd& f : fds) {
    if (f.fd >= 0) close(f.fd);
  }
  // The pipes may close before the program ends; the time limit holds for both.
  int wait_status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &wait_status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) break;
    if (done == 0 && std::chrono::steady_clock::now() >= deadline && !result.timed_out) {
      kill(pid, SIGKILL);
      result.timed_out = true;
    }
    if (done == 0) usleep(1000);
  }
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) result.status = 128 + WTERMSIG(wait_status);
  return result;
}

namespace {

// The environment names the build tree under ctest; the one this support
// library was built in stands in when the test is started by hand.
fs::path BuildTree() {
  const char* dir = std::getenv("SCRVIEW_BINARY_DIR");
  return fs::path(dir != nullptr ? dir : SCRVIEW_BUILD_DIR);
}

}  // namespace

fs::path ScrviewBinary() { return BuildTree() / "viewer" / "scrview"; }

fs::path ScrconvBinary() { return BuildTree() / "tools" / "scrconv" / "scrconv"; }

RunResult RunScrview(const std::vector<std::string>& args, const fs::path& cwd,
                     std::chrono::milliseconds timeout) {
  return RunCommand(ScrviewBinary(), args, cwd, timeout);
}

std::vector<std::string> LoadedLibraries(const std::string& ld_debug_output) {
  std::vector<std::string> loaded;
  std::istringstream lines(ld_debug_output);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t at = line.find("file=");
    if (at == std::string::npos || line.find("[0];") == std::string::npos) continue;
    const std::string file =
        fs::path(line.substr(at + 5, line.find(' ', at) - at - 5)).filename().string();
    loaded.push_back(file.substr(0, file.find(".so")));
  }
  return loaded;
}

std::optional<platform::ScreenImage> ReadPng(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  platform::ScreenImage screen{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  screen.pixels.resize(static_cast<size_t>(screen.width) * screen.height);
  for (size_t i = 0; i < screen.pixels.size(); ++i) {
    screen.pixels[i] = uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
  }
  return screen;
}

namespace {

// The part of reading that libpng may leave through longjmp: no objects with
// destructors live in this frame.
bool ReadPaletteRows(png_structp png, png_infop info, std::FILE* in, PalettePng& out,
                     std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, in);
  static const png_byte kAttributes[5] = "egAT";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, kAttributes, 1);
  png_read_info(png, info);
  out.bit_depth = png_get_bit_depth(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || out.bit_depth > 4) return false;
  png_set_packing(png);  // one index a byte
  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  for (int i = 0; i < count; ++i) {
    out.palette.push_back(uint32_t{colours[i].red} << 16 | uint32_t{colours[i].green} << 8 |
                          colours[i].blue);
  }
  png_read_update_info(png, info);
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  rows.resize(static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y)
    rows[y] = out.pixels.data() + static_cast<size_t>(y) * out.width;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_unknown_chunkp chunks = nullptr;
  const int chunk_count = png_get_unknown_chunks(png, info, &chunks);
  for (int c = 0; c < chunk_count; ++c) {
    if (std::memcmp(chunks[c].name, kAttributes, 4) == 0) {
      out.attribute_chunk.assign(reinterpret_cast<const char*>(chunks[c].data), chunks[c].size);
    }
  }
  return true;
}

// A picture of few attributes back in all 16: the egAT chunk holds their
// colours (48 bytes) and then each index's attribute.
void ToAttributes(PalettePng& png) {
  const std::string& chunk = png.attribute_chunk;
  if (chunk.size() != 48 + png.palette.size()) return;
  std::vector<uint32_t> attributes(16);
  for (size_t a = 0; a < 16; ++a) {
    for (size_t k = 0; k < 3; ++k) {
      attributes[a] = attributes[a] << 8 | static_cast<uint8_t>(chunk[3 * a + k]);
    }
  }
  for (uint8_t& index : png.pixels) index = static_cast<uint8_t>(chunk[48 + index]);
  png.palette = attributes;
}

}  // namespace

std::optional<PalettePng> ReadPalettePng(const fs::path& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  PalettePng out;
  std::vector<png_bytep> rows;
  const bool read = info != nullptr && ReadPaletteRows(png, info, in, out, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(in);
  if (!read) return std::nullopt;
  ToAttributes(out);
  return out;
}

std::map<std::string, std::string> DirectoryStock(const fs::path& dir) {
  std::map<std::string, std::string> stock;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).generic_string();
    if (entry.is_directory()) {
      stock[name + "/"] = "";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      stock[name] = bytes.str();
    }
  }
  return stock;
}

namespace {

fs::path FreshDirUnder(const fs::path& base, const std::string& name) {
  const fs::path dir = base / ("scrview_e2e_" + name + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// True when every user may pass each directory on the way to `dir`.
bool EveryUserPasses(const fs::path& dir) {
  for (fs::path at = fs::absolute(dir);; at = at.parent_path()) {
    struct stat info {};
    if (::stat(at.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return false;
    if (at == at.parent_path()) return true;
  }
}

}  // namespace

fs::path FreshTempDir(const std::string& name) {
  return FreshDirUnder(fs::temp_directory_path(), name);
}

fs::path FreshSharedTempDir(const std::string& name) {
  const fs::path system = fs::temp_directory_path();
  return FreshDirUnder(EveryUserPasses(system) ? system : fs::path("/tmp"), name);
}

}  // namespace scrview_test
