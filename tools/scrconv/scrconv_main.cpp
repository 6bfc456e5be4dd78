// scrconv: SCR pictures to PNG and any common image to SCR, one picture or
// many in parallel, thumbnails, and what a picture holds.
#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "convert/batch_outputs.h"
#include "convert/conversions.h"
#include "convert/one_line.h"
#include "convert/temporary_files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStatusFailed = 1;
constexpr int kStatusUsage = 2;

constexpr const char* kUsage = R"(usage: scrconv [OPTIONS] IN OUT
       scrconv [OPTIONS] -o DIR IN...
       scrconv --thumbnail SIZE IN OUT
       scrconv --info IN...

An SCR picture (IN ending in .scr, or of 112016 bytes that no other format
claims) becomes a PNG: exactly its 640 x 350 pixels in a 16-colour palette
PNG. Any other image (PNG, JPEG, GIF, BMP, TGA, TIFF, WebP, known by its
signature whatever its name) of at most 100 megapixels and 32768 pixels a
side becomes an SCR picture of 112016 bytes, turned as its EXIF orientation
says and fitted into the 4:3 screen.

  --aspect           the PNG as a 4:3 monitor shows the picture: 640 x 480
  --scale N          the PNG with every pixel as N x N pixels (N 1-8)
  --dither fs|ordered|none
                     Floyd-Steinberg (the default), ordered (Bayer 8 x 8), or
                     the nearest colour
  --palette best|default
                     the 16 of the 64 EGA colours that show the image best
                     (the default), or the default EGA palette
  -o DIR             write each IN into DIR as NAME.png or NAME.SCR, in parallel;
                     an output that would replace an input, or another
                     input's output, is refused
  --thumbnail SIZE   a PNG (whatever OUT is named) whose longest side is SIZE,
                     an SCR picture at 4:3
  --info             an SCR picture's palette, the colours used, the size and
                     whether the file is complete; another image's format,
                     size and orientation
  --help, --version

Errors are reported as "scrconv: FILE: REASON"; the exit status is 1 when any
file failed, 2 for a usage error. Outputs are written to a temporary file and
renamed, so a failure never leaves half a file or destroys an old one. The
temporary file is .NAME.scrconv-PID-XXXXXX.tmp beside its output; one that a
killed run left is removed by the next run into its directory.
)";

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CommandLine {
  convert::Options options;
  enum class Mode { kPair, kBatch, kThumbnail, kInfo } mode = Mode::kPair;
  int thumbnail_size = 0;
  fs::path out_dir;
  std::vector<std::string> files;
};

int ParseNumber(const std::string& text, int low, int high, const std::string& option) {
  int value = 0;
  size_t used = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < low || value > high) {
    throw UsageError(option + " needs a number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not '" + text + "'");
  }
  return value;
}

CommandLine Parse(const std::vector<std::string>& args) {
  CommandLine line;
  bool info = false, thumbnail = false, batch = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--aspect") {
      line.options.aspect = true;
    } else if (arg == "--scale") {
      line.options.scale = ParseNumber(value(), 1, 8, arg);
    } else if (arg == "--dither") {
      const std::string& v = value();
      if (v == "fs") {
        line.options.image.dither = convert::Dither::kFloydSteinberg;
      } else if (v == "ordered") {
        line.options.image.dither = convert::Dither::kOrdered;
      } else if (v == "none") {
        line.options.image.dither = convert::Dither::kNone;
      } else {
        throw UsageError("--dither is fs, ordered or none, not '" + v + "'");
      }
    } else if (arg == "--palette") {
      const std::string& v = value();
      if (v == "best") {
        line.options.image.palette = convert::PaletteChoice::kBest;
      } else if (v == "default") {
        line.options.image.palette = convert::PaletteChoice::kDefault;
      } else {
        throw UsageError("--palette is best or default, not '" + v + "'");
      }
    } else if (arg == "-o") {
      line.out_dir = value();
      batch = true;
    } else if (arg == "--thumbnail") {
      line.thumbnail_size = ParseNumber(value(), 1, 4096, arg);
      thumbnail = true;
    } else if (arg == "--info") {
      info = true;
    } else if (arg == "--") {
      line.files.insert(line.files.end(), args.begin() + static_cast<ptrdiff_t>(i) + 1, args.end());
      break;
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError("unknown option '" + arg + "'");
    } else {
      line.files.push_back(arg);
    }
  }
  if (info + thumbnail + batch > 1) throw UsageError("--info, --thumbnail and -o go alone");
  if (info) {
    line.mode = CommandLine::Mode::kInfo;
    if (line.files.empty()) throw UsageError("--info needs at least one file");
  } else if (batch) {
    line.mode = CommandLine::Mode::kBatch;
    if (line.files.empty()) throw UsageError("-o DIR needs at least one input");
  } else {
    line.mode = thumbnail ? CommandLine::Mode::kThumbnail : CommandLine::Mode::kPair;
    if (line.files.size() != 2) throw UsageError("give one input and one output");
  }
  return line;
}

// One line a message, whatever the file's name or a library's reason holds.
// Messages go through stdio: the standard streams' static initialiser and
// the locale that it builds would cost every run a tenth of its start-up.
void Report(const std::string& file, const std::string& message) {
  std::fprintf(stderr, "scrconv: %s: %s\n", convert::OneLine(file).c_str(),
               convert::OneLine(message).c_str());
}

// The processors that this process may run on, as taskset or a container
// set them; the machine's count where they cannot be read.
size_t UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    return std::max(1, CPU_COUNT(&set));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

// The memory that a batch's decodings share, whatever the number of threads:
// with the program and the threads' own, the batch stays within 1 GB.
constexpr size_t kBatchMemory = size_t{896} << 20;

// Converts every input into `dir` over the processors; the messages come out
// in the order of the inputs. True when all were converted.
bool ConvertAll(const CommandLine& line) {
  std::error_code error;
  if (!fs::is_directory(line.out_dir, error)) {
    Report(line.out_dir.string(), "not a directory");
    return false;
  }
  convert::RemoveAbandonedTemporaryFiles(line.out_dir);
  const size_t count = line.files.size();
  std::vector<convert::Outcome> outcomes(count);
  const std::vector<fs::path> inputs(line.files.begin(), line.files.end());
  std::vector<fs::path> outputs;
  for (const fs::path& in : inputs) outputs.push_back(line.out_dir / convert::OutputName(in));
  const std::vector<std::string> refused = convert::RefusedOutputs(inputs, outputs);
  for (size_t i = 0; i < count; ++i) {
    if (refused[i].empty()) continue;
    outcomes[i].ok = false;
    outcomes[i].messages.emplace_back(line.files[i], refused[i]);
  }
  convert::BatchOutputs written(inputs);
  convert::MemoryBudget budget(kBatchMemory);
  convert::Options options = line.options;
  options.budget = &budget;
  options.guard = written.Guard();
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < count; i = next++) {
      if (!refused[i].empty()) continue;
      outcomes[i] = convert::ConvertFile(inputs[i], outputs[i], options);
    }
  };
  const size_t threads = std::clamp<size_t>(UsableProcessors(), 1, std::max<size_t>(count, 1));
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  bool all = true;
  for (const convert::Outcome& outcome : outcomes) {
    for (const auto& [file, message] : outcome.messages) Report(file, message);
    all &= outcome.ok;
  }
  return all;
}

int Run(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::fputs("scrconv " SCRVIEW_VERSION "\n", stdout);
      return 0;
    }
  }
  CommandLine line;
  try {
    line = Parse(args);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "scrconv: %s\n(scrconv --help tells more)\n",
                 convert::OneLine(error.what()).c_str());
    return kStatusUsage;
  }
  convert::Outcome outcome;
  if (line.mode == CommandLine::Mode::kPair || line.mode == CommandLine::Mode::kThumbnail) {
    const fs::path out_dir = fs::path(line.files[1]).parent_path();
    convert::RemoveAbandonedTemporaryFiles(out_dir.empty() ? fs::path(".") : out_dir);
  }
  switch (line.mode) {
    case CommandLine::Mode::kBatch:
      return ConvertAll(line) ? 0 : kStatusFailed;
    case CommandLine::Mode::kInfo: {
      bool all = true;
      for (const std::string& file : line.files) {
        std::ostringstream text;
        const convert::Outcome one = convert::DescribeFile(file, text);
        const std::string described = text.str();
        std::fwrite(described.data(), 1, described.size(), stdout);
        for (const auto& [f, message] : one.messages) Report(f, message);
        all &= one.ok;
      }
      return all ? 0 : kStatusFailed;
    }
    case CommandLine::Mode::kThumbnail: {
      convert::BatchOutputs written({line.files[0]});
      outcome = convert::MakeThumbnail(line.files[0], line.files[1], line.thumbnail_size,
                                       written.Guard());
      break;
    }
    case CommandLine::Mode::kPair: {
      convert::BatchOutputs written({line.files[0]});
      convert::Options options = line.options;
      options.guard = written.Guard();
      outcome = convert::ConvertFile(line.files[0], line.files[1], options);
      break;
    }
  }
  for (const auto& [file, message] : outcome.messages) Report(file, message);
  return outcome.ok ? 0 : kStatusFailed;
}

}  // namespace

int main(int argc, char** argv) {
  // A conversion allocates and frees pictures of megabytes in turn (the
  // decoder's, the linear one, the screen): kept in the heap, each reuses the
  // pages of the one before instead of mapping fresh ones.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  return Run(std::vector<std::string>(argv + 1, argv + argc));
}
