// The demos' command lines: each points to its own --help.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/run_scrview.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

// The demos take host options as scrview does, so a message could easily carry the wrong program
// name. Both the error and the help text are therefore checked for the demo's own.
TEST(DemoCommandLineTest, UsageErrorsAndHelpNameTheDemoItself) {
  for (const char* demo : {"scrview_demo_list", "scrview_demo_form", "scrview_demo_text_frames",
                           "scrview_demo_exec"}) {
    SCOPED_TRACE(demo);
    const fs::path binary = fs::path(SCRVIEW_BINARY_DIR) / "examples" / demo;
    const RunResult bad = RunCommand(binary, {"--bogus"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, std::string(demo) + ": unknown option --bogus (see " + demo + " --help)\n");
    EXPECT_EQ(bad.out, "");
    const RunResult help = RunCommand(binary, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind(std::string("usage: ") + demo + " ", 0), 0u) << help.out;
    // The blank after "scrview" matters: without it the demo's own "usage: scrview_demo_list"
    // would match too.
    EXPECT_EQ(help.out.find("usage: scrview "), std::string::npos) << help.out;
  }
}

}  // namespace
}  // namespace scrview_test
