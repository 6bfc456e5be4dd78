// scrview_consumer: a framed list of Czech towns drawn with grovl on the
// emulated PC, built against the installed scrview package. It takes the
// host options of scrview (--headless, --keys, --screenshot, ...) and prints
// the town picked with Enter, or "none".
#include <iostream>
#include <string>
#include <vector>

#include "frontend/host_options.h"
#include "frontend/run_on_host.h"
#include "grovl/grovl.h"
#include "platform/kamenicky.h"
#include "platform/video/video.h"

namespace {

const std::vector<std::string> kTowns = {
    "Praha",   "Brno",    "Ostrava",          "Plzeň",
    "Olomouc", "Liberec", "České Budějovice", "Hradec Králové"};
constexpr int16_t kWidth = 16;

constexpr const char* kProgram = "scrview_consumer";
constexpr const char* kUsage = R"(usage: scrview_consumer [HOST OPTIONS]

A framed list of Czech towns on the emulated PC; Enter prints the town
picked, Esc "none".

)";

std::string PickTown() {
  platform::SetGraphicsMode();
  platform::ClearScreen();

  std::string entries;
  for (const std::string& town : kTowns) {
    std::string entry = platform::Utf8ToKamenicky(town);
    entry.resize(kWidth, ' ');
    entries += entry;
  }

  int16_t top = 5, left = 30, bottom = 16, right = 51;
  std::string frame_options = "s";  // a shadow, no animation
  std::string border;
  grovl::DrawFrame(top, left, bottom, right, 15, 1, frame_options, border);
  grovl::DrawText(platform::Utf8ToKamenicky(" Města "), grovl::CurrentFont(), 15, 1,
                  static_cast<int16_t>(16 * (top - 1)), 37);

  const auto count = static_cast<int16_t>(kTowns.size());
  int16_t visible_rows = 8, position = 1;
  std::string colours, marks;
  const int16_t chosen = grovl::ListSelect(7, 33, count, visible_rows, kWidth, 1, 0, entries,
                                           position, colours, "c", "\x1B", marks);
  if (grovl::LastKey() != "\r" || chosen < 1 || chosen > count) return "none";
  return kTowns[static_cast<size_t>(chosen - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  frontend::HostOptions options;
  try {
    options = frontend::ParseHostOptions(std::vector<std::string>(argv + 1, argv + argc), kProgram);
  } catch (const frontend::UsageError& error) {
    frontend::ReportError(kProgram, error.what());
    return 2;
  }
  if (options.request == frontend::Request::kHelp) {
    std::cout << kUsage << frontend::kHostOptionsText;
    return 0;
  }
  if (options.request == frontend::Request::kVersion) {
    std::cout << frontend::kVersionText;
    return 0;
  }
  std::string town;
  const int status = frontend::RunOnHost(options, kProgram, [&] { town = PickTown(); });
  if (!town.empty()) std::cout << town << '\n';
  return status;
}
