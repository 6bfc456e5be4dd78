#include "frontend/host_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace frontend {
namespace {

namespace fs = std::filesystem;

HostOptions Parse(const std::vector<std::string>& args) { return ParseHostOptions(args); }

TEST(HostOptionsTest, OtherWordsAreTheCommandTailJoinedWithSingleBlanks) {
  EXPECT_EQ(Parse({}).command_tail, "");
  EXPECT_EQ(Parse({"pic1.scr"}).command_tail, "pic1.scr");
  EXPECT_EQ(Parse({"/ns", "--mute", "more  text"}).command_tail, "/ns more  text");
  // A value word belongs to its option.
  EXPECT_EQ(Parse({"--headless", "--time", "08:00:00", "a.scr"}).command_tail, "a.scr");
  // Host text reaches DOS in the code page: "obrázek.scr".
  EXPECT_EQ(Parse({"obr\u00E1zek.scr"}).command_tail, "obr\xA0zek.scr");
}

// A word that names an existing host file reaches the program as that
// file's DOS path; other words stay as they are.
TEST(HostOptionsTest, HostFilesBecomeTheirDosPaths) {
  const fs::path tree =
      fs::temp_directory_path() / ("scrview-host-files-" + std::to_string(getpid()));
  for (const char* name :
       {"My picture.scr", "pics/žluťoučký.scr", "pics/x.scr", "top.scr", "\u20AC.scr"}) {
    fs::create_directories((tree / name).parent_path());
    std::ofstream(tree / name).put('x');
  }
  fs::create_directories(tree / "drive");
  const fs::path cwd = fs::current_path();
  fs::current_path(tree);
  const std::string c = "--drive=C=" + tree.string();
  const struct {
    std::vector<std::string> args;
    std::string tail;
  } rows[] = {
      {{c, "My picture.scr"}, "MYPICT~1.SCR"},
      {{c, (tree / "My picture.scr").string()}, "MYPICT~1.SCR"},  // in the current directory
      {{c, "pics/žluťoučký.scr"}, "PICS\\\x92LU\x86OU~1.SCR"},
      {{c, "./pics/../pics/x.scr"}, "PICS\\X.SCR"},
      {{c, "/ns", "pics/x.scr", "obr\u00E1zek"}, "/ns PICS\\X.SCR obr\xA0zek"},
      {{c, "\u20AC.scr"}, "_~1.SCR"},  // a character the code page lacks: the alias has none
      {{"--drive=D=" + (tree / "pics").string(), c, "pics/x.scr"}, "D:\\X.SCR"},
      {{"--drive=C=" + (tree / "drive").string(), "top.scr"}, "top.scr"},  // on no drive
      {{c, "missing.scr"}, "missing.scr"},
      {{c, "/ns"}, "/ns"},
      {{c, "pics"}, "pics"},  // a directory is no file to show
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Parse(row.args).command_tail, row.tail) << row.args.back();
  }
  fs::current_path(cwd);
  fs::remove_all(tree);
}

TEST(HostOptionsTest, ReadsEveryOption) {
  const fs::path dir = fs::temp_directory_path();
  const HostOptions o = Parse({"--headless", "--drive", "c=" + dir.string(), "--drive=D=/",
                               "--keys", "Down Enter", "--screenshot", "end.png", "--time=23:59:58",
                               "--scale", "3", "--fullscreen", "--no-aspect", "--mute"});
  EXPECT_EQ(o.request, Request::kRun);
  EXPECT_EQ(o.display, Display::kHeadless);
  ASSERT_EQ(o.drives.size(), 2u);
  EXPECT_EQ(o.drives[0].letter, 'C');
  EXPECT_EQ(o.drives[0].host_dir, fs::weakly_canonical(dir));
  EXPECT_EQ(o.drives[1].letter, 'D');
  EXPECT_EQ(o.script.size(), 2u);
  EXPECT_EQ(o.screenshot_file, "end.png");
  EXPECT_EQ(o.start_ms, (23 * 3600 + 59 * 60 + 58) * 1000);
  EXPECT_EQ(o.window.scale, 3);
  EXPECT_EQ(o.window.screen, Screen::kFullscreen);
  EXPECT_EQ(o.window.aspect, Aspect::kSquarePixels);
  EXPECT_EQ(o.window.sound, Sound::kMuted);

  const HostOptions plain = Parse({});
  EXPECT_EQ(plain.display, Display::kWindow);
  EXPECT_EQ(plain.start_ms, 12 * 3600 * 1000);
  EXPECT_TRUE(plain.drives.empty());
}

TEST(HostOptionsTest, RendererIsAutoUnlessChosen) {
  const std::vector<std::pair<std::vector<std::string>, Renderer>> rows = {
      {{}, Renderer::kAuto},
      {{"--renderer", "auto"}, Renderer::kAuto},
      {{"--renderer=gpu"}, Renderer::kGpu},
      {{"--renderer", "software", "pic.scr"}, Renderer::kSoftware},
  };
  for (const auto& [args, renderer] : rows) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    EXPECT_EQ(Parse(args).window.renderer, renderer) << "args: " << shown;
  }
}

TEST(HostOptionsTest, HelpAndVersionWinOverEverythingElse) {
  EXPECT_EQ(Parse({"--bogus", "--help"}).request, Request::kHelp);
  EXPECT_EQ(Parse({"--version", "--help"}).request, Request::kHelp);
  EXPECT_EQ(Parse({"x", "--version"}).request, Request::kVersion);
}

TEST(HostOptionsTest, RefusesBadCommandLines) {
  const std::vector<std::vector<std::string>> rows = {
      {"--bogus"},
      {"--"},
      {"--headless=1"},
      {"--drive"},
      {"--drive", "CC=/"},
      {"--drive", "1=/"},
      {"--drive", "C=/no/such/dir/anywhere"},
      {"--drive", "C=/", "--drive", "c=/tmp"},
      {"--time", "12:00", "--headless"},
      {"--time", "24:00:00", "--headless"},
      {"--time", "12:60:00", "--headless"},
      {"--time", "-1:00:00", "--headless"},
      {"--time", "12:00:00"},  // the window shows the host's time
      {"--keys", "Enter"},     // keys are for headless runs
      {"--headless", "--keys", "Entr"},
      {"--headless", "--keys", "@/no/such/script"},
      {"--headless", "--keys", "@/"},  // a directory
      {"--scale", "0"},
      {"--scale", "9"},
      {"--scale", "2x"},
      {"--screenshot", "end.bmp"},
      {"--renderer", "opengl"},
      {"--renderer", "GPU"},
      {"--renderer"},
      {"\u20AC.scr"},  // no such character in the code page
      {std::string(127, 'a')},
  };
  for (const auto& args : rows) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    SCOPED_TRACE("args: " + shown);
    EXPECT_THROW(Parse(args), UsageError);
  }
}

}  // namespace
}  // namespace frontend
