// scrview as a user starts it: options, exit statuses, messages, screenshots.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/run_scrview.h"
#include "tests/support/screen_reader.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

// Starts scrview as a separate process over temporary directories and judges it from outside, by
// exit status, output text and PNG files. The fixture writes a two-band picture into a directory
// that becomes drive C:, while scripts, snapshots and screenshots go to a second directory, so
// DirectoryStock comparisons of the first are not disturbed by the tests' own output. Key scripts
// drive the runs: wait, take a snapshot, then press a key that ends the view. Snapshots are
// checked by single pixels for the picture and through ScreenReader for the chooser's text.
// Refused command lines are expected to end with status 2, a missing picture with status 1.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xAA0000;
constexpr size_t kLongest = 1 << 20;  // the longest key script file

// Top half attribute 1, bottom half attribute 4; the header gives attribute 1
// (offset 1) white and attribute 4 (offset 2) red, so header order shows.
std::string TwoBandPicture() {
  // The file is a 16-byte header followed by four planes of 28,000 bytes, one bit per pixel: 80
  // bytes a row times 350 rows.
  std::string file(16, '\0');
  file[1] = 0x3F;
  file[2] = 0x04;
  for (int plane = 0; plane < 4; ++plane) {
    for (int i = 0; i < 28000; ++i) {
      // Byte 80 * 175 = 14,000 begins row 175, the first of the lower half.
      const bool top = i < 80 * 175;
      // A pixel's attribute is put together from one bit per plane: plane 0 alone gives attribute
      // 1 for the top, plane 2 alone gives 4 for the bottom.
      const bool set = (plane == 0 && top) || (plane == 2 && !top);
      file.push_back(set ? '\xFF' : '\0');
    }
  }
  return file;
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name goes into both directory names, so tests of this fixture that run at
    // the same time do not share files.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    pics_ = FreshSharedTempDir(name + "_pics");
    out_ = FreshSharedTempDir(name + "_out");
    std::ofstream(pics_ / "pic.scr", std::ios::binary) << TwoBandPicture();
  }
  void TearDown() override {
    fs::remove_all(pics_);
    fs::remove_all(out_);
  }
  // Takes the arguments by value, so putting the common options in front leaves the caller's list
  // alone. The working directory is the root of C:, which lets a test name the picture as plain
  // pic.scr.
  RunResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--drive", "C=" + pics_.string()});
    return RunScrview(args, pics_);
  }
  fs::path pics_, out_;
};

TEST_F(CommandLineTest, HelpAndVersion) {
  const RunResult help = RunScrview({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match at the very start and nowhere else, so this is a prefix test;
  // the other rfind checks work the same way.
  EXPECT_EQ(help.out.rfind("usage: scrview", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  const RunResult version = RunScrview({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "scrview 0.1.0\n");
}

TEST_F(CommandLineTest, BadCommandLinesEndWithStatusTwoBeforeTheMachineBoots) {
  // The last row misspells the key Enter. It also asks for a screenshot, which the check after the
  // loop uses.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--bogus"},
           {"--scale", "0"},
           {"--drive", "C=/no/such/dir"},
           {"--headless", "--keys", "Entr", "--screenshot", (out_ / "s.png").string()}}) {
    SCOPED_TRACE(args[0]);
    const RunResult r = RunScrview(args, pics_);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("scrview: ", 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // A screenshot is written even when a run ends in an error, as the missing-picture test shows,
  // so its absence means that the script was refused before anything ran.
  EXPECT_FALSE(fs::exists(out_ / "s.png")) << "the machine ran";
}

// As an unprivileged user when the test runs as root, so that a file without
// read permission cannot be read.
RunResult RunScrviewUnprivileged(const std::vector<std::string>& args, const fs::path& cwd) {
  // Root passes over permission bits, so a mode of 0 would not stop it from reading a file. Any
  // other user is already bound by them and runs the program directly.
  if (geteuid() != 0) return RunScrview(args, cwd);
  // setpriv changes the user and group ids, then runs the remaining words as the command, so the
  // binary must come after its options and before args. The supplementary groups are dropped as
  // well, since they could still grant access.
  std::vector<std::string> words = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                    ScrviewBinary().string()};
  words.insert(words.end(), args.begin(), args.end());
  return RunCommand("/usr/bin/setpriv", words, cwd);
}

TEST_F(CommandLineTest, RefusesTimesOutOfRangeAndKeyFilesThatCannotBeRead) {
  // A directory under a key file's name: it exists, yet has no script text to read.
  const fs::path script_dir = out_ / "scripts.keys";
  fs::create_directories(script_dir);
  const fs::path locked = out_ / "locked.keys";
  std::ofstream(locked) << "Esc";
  fs::permissions(locked, fs::perms::none);
  fs::permissions(out_, fs::perms::all);  // the unprivileged user reaches the file
  struct Row {
    std::vector<std::string> args;
    int status;
    std::string in_message;  // what standard error names
  };
  // The refused times lie just past a limit (minute 60, second 60) or carry a sign or a space that
  // a lenient number parser would accept; -0 even has a value in range. 23:59:59 and 00:00:00 are
  // the two ends that must pass, and their Esc closes the picture so that the run ends with status
  // 0.
  const std::vector<Row> rows = {
      {{"--time", "-1:00:00"}, 2, "-1:00:00"},
      {{"--time", "12:60:00"}, 2, "12:60:00"},
      {{"--time", "00:-1:00"}, 2, "00:-1:00"},
      {{"--time", "12:00:-0"}, 2, "12:00:-0"},
      {{"--time", "+1:00:00"}, 2, "+1:00:00"},
      {{"--time", " 1:00:00"}, 2, " 1:00:00"},
      {{"--time", "23:59:60"}, 2, "23:59:60"},
      {{"--time", "23:59:59", "--keys", "Esc"}, 0, ""},
      {{"--time", "00:00:00", "--keys", "Esc"}, 0, ""},
      {{"--keys", "@" + script_dir.string()}, 2, script_dir.string()},
      {{"--keys", "@" + locked.string()}, 2, locked.string()},
      {{"--keys", "@" + (out_ / "missing.keys").string()}, 2, (out_ / "missing.keys").string()},
  };
  for (const Row& row : rows) {
    std::vector<std::string> args = {"--headless"};
    std::string shown;
    // The brackets keep a leading space visible in the trace, as in [ 1:00:00].
    for (const std::string& a : row.args) shown += "[" + a + "] ";
    SCOPED_TRACE("args: " + shown);
    args.insert(args.end(), row.args.begin(), row.args.end());
    args.push_back("pic.scr");
    const RunResult r = RunScrviewUnprivileged(args, pics_);
    EXPECT_EQ(r.status, row.status) << r.err;
    // For accepted rows in_message is empty and find returns 0, so this check passes whatever was
    // printed; the check for empty standard error below covers those rows.
    EXPECT_NE(r.err.find(row.in_message), std::string::npos) << r.err;
    if (row.status == 2) {
      EXPECT_EQ(r.err.rfind("scrview: ", 0), 0u) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
  }
}

TEST_F(CommandLineTest, WorkingDirectoryOutsideEveryDriveStartsAtTheRootOfC) {
  // Lies under none of the drives given below. TearDown removes pics_ and out_ alone, so this
  // directory is removed at the end of the test.
  const fs::path elsewhere = FreshTempDir("elsewhere");
  const fs::path d_root = out_ / "d";
  fs::create_directories(d_root / "sub");
  struct Row {
    std::vector<std::string> drives;
    fs::path cwd;
    std::string path_line;  // the chooser's, as /ns opens it
  };
  // The first two rows differ just in the order of the drives: C: is chosen by its letter and not
  // by its place. In the last row the working directory is beneath D:'s root, so the chooser opens
  // there and not at a root.
  const std::vector<Row> rows = {
      {{"C=" + pics_.string(), "D=" + d_root.string()}, elsewhere, "C:\\"},
      {{"D=" + d_root.string(), "C=" + pics_.string()}, elsewhere, "C:\\"},
      {{"D=" + d_root.string()}, elsewhere, "D:\\"},  // no C:, the first hard drive
      {{"C=" + pics_.string(), "D=" + d_root.string()}, d_root / "sub", "D:\\SUB"},
  };
  for (const Row& row : rows) {
    std::vector<std::string> args = {"--headless"};
    std::string shown;
    for (const std::string& d : row.drives) {
      args.insert(args.end(), {"--drive", d});
      shown += d + " ";
    }
    SCOPED_TRACE("drives: " + shown + "cwd: " + row.cwd.string());
    const fs::path snap = out_ / "open.png";
    // The order matters: the snapshot is taken while the chooser is open, and Esc then ends the
    // program with status 0.
    args.insert(args.end(), {"--keys", "wait:1 snap:" + snap.string() + " Esc", "/ns"});
    const RunResult r = RunScrview(args, row.cwd);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto image = ReadPng(snap);
    ASSERT_TRUE(image.has_value());
    ScreenReader screen;
    screen.OfScreenshot(*image);
    // The path line is 40 columns wide. Padding the expected text, D:\SUB with 34 spaces, also
    // catches characters left behind it.
    EXPECT_TRUE(screen.ShowsText(
        20, 17, row.path_line + std::string(40 - row.path_line.size(), ' '), 14, 5));
  }
  fs::remove_all(elsewhere);
}

// Beneath a directory that can be passed but not read (mode 0711, run as an
// unprivileged user), a working directory and host paths whose names are
// all 8.3 names map to DOS without listing it; others get a drive of their
// own, rooted below it.
TEST_F(CommandLineTest, PathsBeneathAnUnreadableDirectoryMapOrGetADriveOfTheirOwn) {
  const fs::path locked = pics_ / "locked";
  fs::create_directories(locked / "pics");
  fs::create_directories(locked / "long name");
  // The copy is in capitals while the first row asks for pic.scr: without a listing the name has
  // to be found by trying its upper-case form.
  fs::copy_file(pics_ / "pic.scr", locked / "pics" / "PIC.SCR");
  fs::copy_file(pics_ / "pic.scr", locked / "long name" / "pic.scr");
  // The child may run as another user and writes its snapshots here.
  fs::permissions(out_, fs::perms::all);
  // No read bit: neither the owner nor the others list it.
  fs::permissions(locked, fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_exec |
                              fs::perms::others_exec);
  struct Row {
    fs::path cwd;
    std::string tail;
    int status;
    std::string shown;        // "picture", the chooser's path line, or the message
    std::string listed = "";  // the chooser's first entry after the drive entry or ".."
  };
  const std::vector<Row> rows = {
      {locked / "pics", "pic.scr", 0, "picture"},
      {locked / "pics", "/ns", 0, "C:\\LOCKED\\PICS"},
      {pics_, (locked / "pics" / "PIC.SCR").string(), 0, "picture"},
      {pics_, "locked/pics/PIC.SCR", 0, "picture"},
      {locked / "pics", "../pics/PIC.SCR", 0, "picture"},
      // "long name" needs an alias, which only a listing could give: D:.
      {locked / "long name", "/ns", 0, "D:\\", "pic.scr"},
      {locked / "long name", "pic.scr", 0, "picture"},
      {pics_, (locked / "long name" / "pic.scr").string(), 0, "picture"},
      {pics_, "locked/long name/pic.scr", 0, "picture"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("in " + row.cwd.string() + ": " + row.tail);
    const fs::path snap = out_ / "shown.png";
    // Without this a row that wrote no snapshot could pass on the picture of the row before.
    fs::remove(snap);
    const RunResult r =
        RunScrviewUnprivileged({"--headless", "--drive", "C=" + pics_.string(), "--keys",
                                "wait:1 snap:" + snap.string() + " Esc", row.tail},
                               row.cwd);
    EXPECT_EQ(r.status, row.status) << r.err;
    if (row.status != 0) {
      EXPECT_EQ(r.err, row.shown);
      continue;
    }
    const auto image = ReadPng(snap);
    ASSERT_TRUE(image.has_value());
    if (row.shown == "picture") {
      // The first and the last pixel, one from each band, so the picture must reach both corners
      // of the screen.
      EXPECT_EQ(image->pixels[0], kWhite);
      EXPECT_EQ(image->pixels[640 * 349 + 639], kRed);
      continue;
    }
    ScreenReader screen;
    screen.OfScreenshot(*image);
    EXPECT_TRUE(
        screen.ShowsText(20, 17, row.shown + std::string(40 - row.shown.size(), ' '), 14, 5));
    // List row 7 is the second entry, below the highlighted "..", which is why it is expected in
    // the plain colours 0 on 7; names fill 12 columns.
    if (!row.listed.empty()) {
      EXPECT_TRUE(
          screen.ShowsText(7, 18, row.listed + std::string(12 - row.listed.size(), ' '), 0, 7));
    }
  }
  // TearDown has to list this directory to delete what is in it, which an owner without the read
  // bit cannot do.
  fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(CommandLineTest, PictureIsShownUntilAKeyAndSnapshotsShowIt) {
  // Taken before the run and compared after it, to show that viewing changes nothing beside the
  // picture.
  const auto before = DirectoryStock(pics_);
  // Down stands for any key that closes the picture. during.png is taken before it and end.png at
  // the program's end, and both must show the picture.
  const RunResult r = Run({"--keys", "wait:2 snap:" + (out_ / "during.png").string() + " Down",
                           "--screenshot", (out_ / "end.png").string(), "pic.scr"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const char* name : {"during.png", "end.png"}) {
    SCOPED_TRACE(name);
    const auto image = ReadPng(out_ / name);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 350);
    EXPECT_EQ(image->pixels[0], kWhite);
    // The last pixel of row 174 and the first of row 175 are neighbours in the image, 111,999 and
    // 112,000, so a band edge shifted by one row would show.
    EXPECT_EQ(image->pixels[640 * 174 + 639], kWhite);
    EXPECT_EQ(image->pixels[640 * 175], kRed);
    EXPECT_EQ(image->pixels[640 * 349 + 639], kRed);
  }
  EXPECT_EQ(DirectoryStock(pics_), before);
}

// The user's own host names and paths reach the picture: the command line
// gives the program their DOS paths.
TEST_F(CommandLineTest, HostNamesAndPathsShowThePicture) {
  fs::create_directories(pics_ / "sub");
  fs::copy_file(pics_ / "pic.scr", pics_ / "My picture.scr");
  fs::copy_file(pics_ / "pic.scr", pics_ / "sub" / "žluťoučký.scr");
  const std::vector<std::string> drive = {"--drive", "C=" + pics_.string()};
  // The names need more than a change of case to become DOS names: a space, a name longer than
  // eight characters, accented letters and a path through "..". The last row gives no drive, so
  // the absolute host path must do by itself.
  const std::vector<std::string> rows[] = {
      {drive[0], drive[1], "My picture.scr"},
      {drive[0], drive[1], "sub/../My picture.scr"},
      {drive[0], drive[1], (pics_ / "sub" / "žluťoučký.scr").string()},
      {(pics_ / "sub" / "žluťoučký.scr").string()},  // C: is the host root
  };
  // Taken after the copies are made, so that they do not count as changes.
  const auto before = DirectoryStock(pics_);
  for (const auto& row : rows) {
    std::vector<std::string> args = {"--headless", "--keys", "Esc", "--screenshot",
                                     (out_ / "end.png").string()};
    args.insert(args.end(), row.begin(), row.end());
    const RunResult r = RunScrview(args, pics_);
    EXPECT_EQ(r.status, 0) << row.back() << ": " << r.err;
    const auto image = ReadPng(out_ / "end.png");
    ASSERT_TRUE(image.has_value()) << row.back();
    EXPECT_EQ(image->pixels[0], kWhite) << row.back();
    // Each row has to write its own screenshot.
    fs::remove(out_ / "end.png");
  }
  EXPECT_EQ(DirectoryStock(pics_), before);
}

TEST_F(CommandLineTest, MissingPictureIsFileNotFoundAndCreatesNothing) {
  const auto before = DirectoryStock(pics_);
  // No key script is needed, as the program ends by itself when the file is missing.
  const RunResult r = Run({"--screenshot", (out_ / "end.png").string(), "nothere.scr"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "scrview: File not found\n");
  EXPECT_EQ(DirectoryStock(pics_), before);
  // The screenshot is taken at an error end too.
  EXPECT_TRUE(ReadPng(out_ / "end.png").has_value());
}

TEST_F(CommandLineTest, UsedUpScriptEndsWithStatusTwo) {
  // The picture waits for a key that this script does not have. The run must then end with a
  // message about the script instead of waiting until the time limit.
  const RunResult r = Run({"--keys", "wait:1", "pic.scr"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("script"), std::string::npos) << r.err;
  EXPECT_FALSE(r.timed_out);
}

TEST_F(CommandLineTest, KeyScriptFilesAreRegularAndAtMostAMegabyte) {
  // Opening a FIFO for reading normally blocks until somebody opens it for writing, and nobody
  // does here, so the type has to be found out without such a wait.
  const fs::path fifo = out_ / "keys.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The link's own name looks like an ordinary key file; what counts is the endless device it
  // leads to.
  fs::create_symlink("/dev/zero", out_ / "zero.keys");
  // One byte above the limit: 1,048,577 spaces.
  std::ofstream(out_ / "big.keys") << std::string(kLongest + 1, ' ');
  // Exactly at the limit: 1,048,572 spaces and the four characters of " Esc" make 1,048,576. The
  // key stands at the very end, so a script cut short would lose it and the picture would not
  // close.
  std::ofstream(out_ / "full.keys") << std::string(kLongest - 4, ' ') << " Esc";
  struct Case {
    std::string file;
    int status;
    std::string err;  // its start
  };
  // clang-format off
  const Case cases[] = {
      {"/dev/zero",                   2, "scrview: cannot read key script /dev/zero: not a regular file\n"},
      {(out_ / "zero.keys").string(), 2, "scrview: cannot read key script " + (out_ / "zero.keys").string() + ": not a regular file\n"},
      {fifo.string(),                 2, "scrview: cannot read key script " + fifo.string() + ": not a regular file\n"},
      {(out_ / "big.keys").string(),  2, "scrview: cannot read key script " + (out_ / "big.keys").string() + ": larger than the limit of 1 MB\n"},
      {(out_ / "full.keys").string(), 0, ""},
  };
  // clang-format on
  // scrview and a program of the demos alike: both take the host options.
  const fs::path demo = fs::path(SCRVIEW_BINARY_DIR) / "examples" / "scrview_demo_exec";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const RunResult r = Run({"--keys", "@" + c.file, "pic.scr"});
    EXPECT_EQ(r.status, c.status) << r.err;
    // Reading a device without end or waiting on the FIFO would show here as a timeout.
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    // Only the refused files are tried on the demo as well.
    if (c.status == 0) continue;
    const RunResult d = RunCommand(demo, {"--headless", "--keys", "@" + c.file});
    EXPECT_EQ(d.status, 2) << d.err;
    // Cuts the leading "scrview" from the expected text and compares from ": cannot read" on,
    // because the demo puts its own name in front.
    EXPECT_NE(d.err.find(c.err.substr(c.err.find(": cannot read"))), std::string::npos) << d.err;
  }
}

}  // namespace
}  // namespace scrview_test
