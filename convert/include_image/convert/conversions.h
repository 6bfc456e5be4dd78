#pragma once
// What scrconv does with one file: convert it (an SCR picture, as the one
// rule of scr_sniff.h knows it, to PNG, any other image to SCR), make a
// thumbnail, describe it.
// Each gives its messages instead of printing them, so that files converted
// in parallel report in order.
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "convert/file_io.h"
#include "convert/image_to_scr.h"
#include "convert/memory_budget.h"

namespace convert {

struct Options {
  bool aspect = false;  // SCR -> PNG at 4:3
  int scale = 1;        // SCR -> PNG in whole-pixel copies
  ImageOptions image;
  // A batch's: the memory its decodings share (none: no limit), and the
  // check that keeps an output from replacing an input.
  MemoryBudget* budget = nullptr;
  ReplaceGuard guard;
};

// The largest image file that is read, and how much of one is read first to
// learn its size from its header.
inline constexpr uint64_t kMaxImageFileBytes = uint64_t{1} << 30;
inline constexpr size_t kHeaderProbeBytes = 256 << 10;

struct Outcome {
  bool ok = true;
  std::vector<std::pair<std::string, std::string>> messages;  // file, message
};

// A name ending in .scr, in any case.
bool IsScrName(const std::filesystem::path& file);

// The output's name for `in` in a batch: NAME.png for an SCR picture (by the
// one rule; by its name when it cannot be read), NAME.SCR else.
std::filesystem::path OutputName(const std::filesystem::path& in);

Outcome ConvertFile(const std::filesystem::path& in, const std::filesystem::path& out,
                    const Options& options);
Outcome MakeThumbnail(const std::filesystem::path& in, const std::filesystem::path& out, int size,
                      const ReplaceGuard& guard = {});
// An SCR picture's palette and completeness; another image's format, size
// and orientation, and whether it decodes.
Outcome DescribeFile(const std::filesystem::path& in, std::ostream& out);

}  // namespace convert
