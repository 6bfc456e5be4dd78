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

// A host file that the path of its drive cannot reach (deeper than DOS's 63
// characters) lies on a drive of its own, rooted at its directory, after the
// working directory's own drive where that has one.
TEST(HostOptionsTest, HostFilesBeyondTheirDrivesReachGetDrivesOfTheirOwn) {
  const fs::path tree =
      fs::temp_directory_path() / ("scrview-own-drives-" + std::to_string(getpid()));
  const std::string deep = "TMP/AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGG/SUB";
  const std::string deep2 = "TMP/AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGG/SU2";
  const std::string six = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF";  // 53 characters
  const std::string six_dos = "AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF";
  for (const std::string& name :
       {deep + "/x.scr", deep + "/y.scr", deep + "/Long name.scr", deep2 + "/x.scr",
        six + "/abcde.xyz/x.scr", six + "/abcdef.xyz/x.scr"}) {
    fs::create_directories((tree / name).parent_path());
    std::ofstream(tree / name).put('x');
  }
  fs::create_directories(tree / "drive");
  const fs::path cwd = fs::current_path();
  const std::string c = "--drive=C=" + tree.string();
  const struct {
    std::string cwd;  // below the tree
    std::vector<std::string> args;
    std::string tail;
    std::vector<std::string> own_drives;  // below the tree
  } rows[] = {
      // 63 characters are DOS's; a 64th is beyond C:'s reach.
      {"", {c, six + "/abcde.xyz/x.scr"}, six_dos + "\\ABCDE.XYZ\\X.SCR", {}},
      {"", {c, six + "/abcdef.xyz/x.scr"}, "D:\\X.SCR", {six + "/abcdef.xyz"}},
      {"", {c, deep + "/x.scr"}, "D:\\X.SCR", {deep}},
      {"", {c, (tree / deep / "x.scr").string()}, "D:\\X.SCR", {deep}},
      {"", {c, deep + "/Long name.scr"}, "D:\\LONGNA~1.SCR", {deep}},
      {"", {c, deep + "/x.scr", deep + "/y.scr"}, "D:\\X.SCR D:\\Y.SCR", {deep}},
      {"", {c, deep + "/x.scr", deep2 + "/x.scr"}, "D:\\X.SCR E:\\X.SCR", {deep, deep2}},
      {"", {c, "--drive=D=" + (tree / "drive").string(), deep + "/x.scr"}, "E:\\X.SCR", {deep}},
      // The working directory is D:'s root.
      {deep, {c, "x.scr"}, "X.SCR", {}},
      {deep, {c, (tree / deep2 / "x.scr").string()}, "E:\\X.SCR", {deep2}},
      // On no drive that the user gave: as written.
      {"", {"--drive=C=" + (tree / "drive").string(), deep + "/x.scr"}, deep + "/x.scr", {}},
  };
  for (const auto& row : rows) {
    fs::current_path(tree / row.cwd);
    const HostOptions options = Parse(row.args);
    EXPECT_EQ(options.command_tail, row.tail) << row.args.back();
    std::vector<fs::path> own_drives;
    for (const std::string& dir : row.own_drives) own_drives.push_back(tree / dir);
    EXPECT_EQ(options.own_drives, own_drives) << row.args.back();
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
