// The 8086 calculator demo, run as a user runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fonts/builtin_fonts.h"
#include "tests/e2e/run_scrview.h"
#include "tests/support/screen_reader.h"

namespace {

namespace fs = std::filesystem;
using scrview_test::RunResult;

// Runs the calculator demo as a child process and compares its exit status, output and final
// screenshot with fixed texts. It is used in two ways: an instruction given as arguments prints
// one result line, and a key script works through the prompts for mnemonic and operands until Esc.
// Standard output is UTF-8, while the screen holds the same messages as single-byte DOS
// characters, so the two are compared separately.
fs::path DemoBinary() { return fs::path(SCRVIEW_BINARY_DIR) / "examples" / "scrview_demo_exec"; }

RunResult RunDemo(std::vector<std::string> args) {
  args.insert(args.begin(), "--headless");
  return scrview_test::RunCommand(DemoBinary(), args);
}

TEST(ExecDemoTest, CommandLineInstructionsPrintTheResultAndFlags) {
  struct Row {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  };
  // The first two flag digits are the low flags byte: 96 is S (80), A (10), P (04) and the fixed
  // bit 02. In these rows the last two repeat the low byte of the result. mul multiplies the low
  // bytes alone, 10 * 20 = 200 hex, and sets C because the product exceeds one byte. An unknown
  // mnemonic, here one in capitals, is an answer with status 0, not an error.
  const Row rows[] = {
      {{"add", "7FFF", "1"}, 0, "8000  flags 9600: S . A P .\n", ""},
      {{"sub", "1234", "1234"}, 0, "0000  flags 4600: . Z . P .\n", ""},
      {{"mul", "0110", "20"}, 0, "0200  flags 0300: . . . . C\n", ""},
      {{"ADD", "1", "2"}, 0, "Instrukce ADD není známa.\n", ""},
      {{"div", "1234", "0"}, 1, "", "scrview_demo_exec: Division by zero\n"},
      {{"add", "12345", "1"}, 2, "", "scrview_demo_exec: operands are 1 to 4 hex digits\n"},
      {{"add", "1"}, 2, "", "scrview_demo_exec: give a mnemonic and two hex operands\n"},
  };
  for (const Row& row : rows) {
    std::string call;
    for (const auto& a : row.args) call += a + " ";
    const RunResult r = RunDemo(row.args);
    EXPECT_EQ(r.status, row.status) << call << r.err;
    EXPECT_EQ(r.out, row.out) << call;
    EXPECT_EQ(r.err, row.err) << call;
  }
}

TEST(ExecDemoTest, AKeyScriptRunsInstructionsWithTheFlagsCarriedAndShowsThem) {
  const fs::path out = scrview_test::FreshTempDir("exec-demo");
  const fs::path shot = out / "end.png";
  // FFFF + 1 gives 0000 and sets the carry, which adc then adds to 0 + 0 to give 0001. The x is
  // erased before Enter, so the operand is a plain 0. An unknown instruction still asks for both
  // operands.
  const RunResult r = RunDemo({"--keys",
                               "'add' Enter 'FFFF' Enter '1' Enter "
                               "'adc' Enter '0' Enter 'x' Backspace '0' Enter "
                               "'xyz' Enter '1' Enter '2' Enter Esc",
                               "--screenshot", shot.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "0000  flags 5700: . Z A P C\n"
            "0001  flags 0201: . . . . .\n"
            "Instrukce XYZ není známa.\n");
  const auto image = scrview_test::ReadPng(shot);
  ASSERT_TRUE(image.has_value());
  // The text mode shows the adapter's own 8 x 16 font.
  scrview_test::ScreenReader screen(std::string(fonts::Adapter8x16()), 16);
  screen.OfScreenshot(*image);
  // The greeting takes row 1 and each round four rows, for mnemonic, two operands and result, so
  // the results stand on rows 5, 9 and 13.
  EXPECT_EQ(screen.RowText(5, 1, 27), "0000  flags 5700: . Z A P C");
  EXPECT_EQ(screen.RowText(9, 1, 27), "0001  flags 0201: . . . . .");
  EXPECT_EQ(screen.RowText(13, 1, 25), "Instrukce XYZ nen\xA1 zn\xA0ma.");
  fs::remove_all(out);
}

// A bad operand is asked for again, with the reason on the screen and on
// standard output.
TEST(ExecDemoTest, ABadOperandIsAskedForAgainWithTheReason) {
  const fs::path out = scrview_test::FreshTempDir("exec-demo-bad");
  const fs::path shot = out / "end.png";
  const RunResult r =
      RunDemo({"--keys", "'add' Enter 'xyz' Enter '12345' Enter '1' Enter '2' Enter Esc",
               "--screenshot", shot.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string reason = "Operand je 1 až 4 šestnáctkové číslice.";
  EXPECT_EQ(r.out, reason + "\n" + reason + "\n0003  flags 0603: . . . P .\n");
  const auto image = scrview_test::ReadPng(shot);
  ASSERT_TRUE(image.has_value());
  scrview_test::ScreenReader screen(std::string(fonts::Adapter8x16()), 16);
  screen.OfScreenshot(*image);
  // The greeting, the instruction, then op1 three times: twice with its reason.
  EXPECT_EQ(screen.RowText(3, 1, 14), "op1 (hex): xyz");
  // Compares just the start of the message, which is plain ASCII and the same in both encodings.
  EXPECT_EQ(screen.RowText(4, 1, 10), "Operand je");
  EXPECT_EQ(screen.RowText(5, 1, 16), "op1 (hex): 12345");
  EXPECT_EQ(screen.RowText(6, 1, 10), "Operand je");
  EXPECT_EQ(screen.RowText(7, 1, 12), "op1 (hex): 1");
  fs::remove_all(out);
}

}  // namespace
