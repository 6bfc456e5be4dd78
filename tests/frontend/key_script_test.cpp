#include "frontend/key_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace frontend {

// Shows a step in a failure message.
void PrintTo(const ScriptStep& s, std::ostream* os) {
  *os << "{kind " << static_cast<int>(s.kind) << " key " << int{s.key.character} << "/"
      << int{s.key.scan} << " wait " << s.wait_ms << " snap '" << s.snap_file << "'}";
}

namespace {

ScriptStep Key(uint8_t character, uint8_t scan) {
  ScriptStep step;
  step.key = BiosKey{character, scan};
  return step;
}
ScriptStep Wait(int64_t ms) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::kWait;
  step.wait_ms = ms;
  return step;
}
ScriptStep Snap(const std::string& file) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::kSnap;
  step.snap_file = file;
  return step;
}

struct GoodScript {
  std::string script;
  std::vector<ScriptStep> steps;
};

TEST(KeyScriptTest, ParsesEveryTokenKind) {
  const std::vector<GoodScript> rows = {
      {"", {}},
      {"  \t\n ", {}},
      {"Enter esc TAB Backspace space",
       {Key(0x0D, 0x1C), Key(0x1B, 0x01), Key(0x09, 0x0F), Key(0x08, 0x0E), Key(0x20, 0x39)}},
      {"Home Up PgUp Left Right End Down PgDn Ins Del",
       {Key(0xE0, 0x47), Key(0xE0, 0x48), Key(0xE0, 0x49), Key(0xE0, 0x4B), Key(0xE0, 0x4D),
        Key(0xE0, 0x4F), Key(0xE0, 0x50), Key(0xE0, 0x51), Key(0xE0, 0x52), Key(0xE0, 0x53)}},
      {"F1 f3 F10 F11 F12", {Key(0, 0x3B), Key(0, 0x3D), Key(0, 0x44), Key(0, 0x85), Key(0, 0x86)}},
      // Typed text: the US key's scan code, none for letters outside ASCII.
      {"'aZ 1!'", {Key('a', 0x1E), Key('Z', 0x2C), Key(' ', 0x39), Key('1', 0x02), Key('!', 0x02)}},
      {"'\xC5\xA1\xC4\x9B'", {Key(0xA8, 0), Key(0x88, 0)}},  // š ě
      {R"('\x00\xff\x0D' '\'' '\\')",
       {Key(0x00, 0), Key(0xFF, 0), Key(0x0D, 0x1C), Key('\'', 0x28), Key('\\', 0x2B)}},
      {"''", {}},
      {"'a b'\nEnter", {Key('a', 0x1E), Key(' ', 0x39), Key('b', 0x30), Key(0x0D, 0x1C)}},
      {"wait:0 wait:1 WAIT:0.5 wait:2.0004", {Wait(0), Wait(1000), Wait(500), Wait(2000)}},
      {"snap:a.png snap:dir/B.PNG", {Snap("a.png"), Snap("dir/B.PNG")}},
  };
  for (const GoodScript& row : rows) {
    SCOPED_TRACE("script: " + row.script);
    EXPECT_EQ(ParseKeyScript(row.script), row.steps);
  }
}

TEST(KeyScriptTest, RefusesMalformedScripts) {
  const std::vector<std::string> rows = {
      "Enterr",         "F13",       "F0",         "Ctrl",     "'open",
      "'a'Enter",       "Enter'a'",  R"('\q')",    R"('\x4')", R"('\xg0')",
      "'\xE2\x82\xAC'",  // the euro sign has no code
      "'\xC5'",          // broken UTF-8
      "wait:",          "wait:-1",   "wait:abc",   "wait:1s",  "wait:1e",
      "snap:",          "snap:.png", "snap:a.bmp", R"('a\')",
  };
  for (const std::string& script : rows) {
    SCOPED_TRACE("script: " + script);
    EXPECT_THROW(ParseKeyScript(script), KeyScriptError);
  }
}

// wait: takes any decimal number of seconds from 0 to a year, in the
// clock's steps of 1 ms: one below half a step, however small, is none.
TEST(KeyScriptTest, WaitTakesADecimalNumberOfSecondsUpToAYear) {
  const std::string zeros(400, '0');
  const struct {
    std::string number;
    int64_t ms;         // when it is taken
    std::string error;  // part of the message when it is not
  } rows[] = {
      {"0", 0, ""},
      {"1", 1000, ""},
      {"0.5", 500, ""},
      {".5", 500, ""},
      {"5.", 5000, ""},
      {"2.0004", 2000, ""},
      {"0.0005", 1, ""},
      {"-0", 0, ""},
      {"-0.0e5", 0, ""},
      {"1e3", 1000000, ""},
      {"2.5E-1", 250, ""},
      {"1e+2", 100000, ""},
      {"31536000", 31536000000, ""},
      // Tiny
      {"1e-300", 0, ""},
      {"1e-400", 0, ""},
      {"0." + zeros + "1", 0, ""},
      {"1e-99999999999999999999", 0, ""},
      {"0e99999999999999999999", 0, ""},
      {"0.000" + zeros + "e+400", 0, ""},
      // Huge
      {"31536000.001", -1, "longer than the longest wait, a year (31536000 seconds)"},
      {"1e400", -1, "longer than the longest wait"},
      {"1" + zeros, -1, "longer than the longest wait"},
      {"1e99999999999999999999", -1, "longer than the longest wait"},
      {"0.000" + zeros + "1e+1000", -1, "longer than the longest wait"},
      // Negative
      {"-1", -1, "is a negative time"},
      {"-0.001", -1, "is a negative time"},
      {"-1e-400", -1, "is a negative time"},
      // No numbers
      {"nan", -1, "needs a number of seconds"},
      {"NaN", -1, "needs a number of seconds"},
      {"inf", -1, "needs a number of seconds"},
      {"-inf", -1, "needs a number of seconds"},
      {"infinity", -1, "needs a number of seconds"},
      {"", -1, "needs a number of seconds"},
      {".", -1, "needs a number of seconds"},
      {"e5", -1, "needs a number of seconds"},
      {"1e", -1, "needs a number of seconds"},
      {"1e+", -1, "needs a number of seconds"},
      {"1e5.0", -1, "needs a number of seconds"},
      {"1.2.3", -1, "needs a number of seconds"},
      {"+1", -1, "needs a number of seconds"},
      {"--1", -1, "needs a number of seconds"},
      {"0x10", -1, "needs a number of seconds"},
      {"1,5", -1, "needs a number of seconds"},
      {"1s", -1, "needs a number of seconds"},
  };
  for (const auto& row : rows) {
    const std::string token = "wait:" + row.number;
    SCOPED_TRACE(token.size() > 60 ? token.substr(0, 30) + "..." + token.substr(token.size() - 20)
                                   : token);
    if (row.error.empty()) {
      EXPECT_EQ(ParseKeyScript(token), std::vector<ScriptStep>{Wait(row.ms)});
      continue;
    }
    try {
      ParseKeyScript(token);
      ADD_FAILURE() << "taken";
    } catch (const KeyScriptError& error) {
      EXPECT_NE(std::string(error.what()).find(row.error), std::string::npos) << error.what();
    }
  }
}

TEST(KeyScriptTest, ErrorNamesTheBadToken) {
  try {
    ParseKeyScript("Enter Entr Esc");
    FAIL() << "no error";
  } catch (const KeyScriptError& error) {
    EXPECT_NE(std::string(error.what()).find("Entr"), std::string::npos) << error.what();
  }
}

TEST(KeyScriptTest, ReadsTheScriptFromAFileAfterAnAt) {
  const auto file = std::filesystem::temp_directory_path() / "scrview_key_script_test.keys";
  std::ofstream(file) << "Down Down\n'x' Enter\n";
  EXPECT_EQ(KeyScriptText("@" + file.string()), "Down Down\n'x' Enter\n");
  EXPECT_EQ(KeyScriptText("Down Enter"), "Down Enter");
  std::filesystem::remove(file);
  EXPECT_THROW(KeyScriptText("@" + file.string()), KeyScriptError);
}

}  // namespace
}  // namespace frontend
