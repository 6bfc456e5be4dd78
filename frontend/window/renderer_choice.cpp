/*
 * Judges from a renderer's name, or from the environment and device files before any GL is
 * started, whether GL would run on a GPU.
 */
#include "renderer_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace frontend {

bool IsSoftwareGl(std::string_view gl_renderer) {
  std::string lower(gl_renderer);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  constexpr std::array<std::string_view, 4> kSoftwareNames = {"llvmpipe", "softpipe", "swrast",
                                                              "software rasterizer"};
  return std::any_of(kSoftwareNames.begin(), kSoftwareNames.end(),
                     [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

bool MayHaveGpu() {
  const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  // Empty, "0" and "false" count as not forced; any other value, even "no", counts as forced.
  if (forced != nullptr && *forced != '\0' && std::string_view(forced) != "0" &&
      std::string_view(forced) != "false") {
    return false;
  }
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::exists("/dev/nvidia0", error)) return true;
  // With an error code a missing directory throws nothing: the iterator starts at its end and the
  // answer is false.
  for (const fs::directory_entry& entry : fs::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    // Matches at the start only, as in "card0" or "renderD128".
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return false;
}

}  // namespace frontend
