// The GIMP plug-in as scripts meet it: GIMP in batch mode (gimp_batch.sh)
// with the build tree's plug-in folder opens and exports SCR pictures, and
// what it makes is compared with what scrconv makes of the same files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "convert/file_io.h"
#include "tests/e2e/run_scrview.h"

namespace {

namespace fs = std::filesystem;
using scrview_test::FreshTempDir;
using scrview_test::RunCommand;
using scrview_test::RunResult;

const fs::path kSamples = fs::path(SCRVIEW_SOURCE_DIR) / "samples";
const fs::path kFixtures = fs::path(SCRVIEW_SOURCE_DIR) / "tests" / "convert" / "fixtures";
const fs::path kBatchScript = fs::path(SCRVIEW_SOURCE_DIR) / "tests" / "plugins" / "gimp_batch.sh";

std::vector<fs::path> Samples() {
  std::vector<fs::path> samples;
  for (const auto& entry : fs::directory_iterator(kSamples)) {
    if (entry.path().extension() == ".SCR") samples.push_back(entry.path());
  }
  std::sort(samples.begin(), samples.end());
  return samples;
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A file name as a Script-Fu string; the tests' names need no escapes.
std::string Scheme(const fs::path& file) {
  const std::string name = file.string();
  EXPECT_EQ(name.find_first_of("\"\\"), std::string::npos) << name;
  return "\"" + name + "\"";
}

std::string Load(const fs::path& file) {
  return "(car (gimp-file-load RUN-NONINTERACTIVE " + Scheme(file) + " " + Scheme(file) + "))";
}

// Opens `file`, says what GIMP made of it ("opened NAME: type 2, 48 colour
// bytes, 640 x 350, 72.0 x 52.5 ppi") and writes it as the PNG `png`, with
// its colour map and indices as they are.
std::string OpenAndDescribe(const fs::path& file, const fs::path& png) {
  return "(let* ((image " + Load(file) +
         ") (drawable (car (gimp-image-get-active-drawable image)))"
         " (resolution (gimp-image-get-resolution image)))"
         " (gimp-message (string-append \"opened " +
         file.filename().string() +
         ": type \" (number->string (car (gimp-image-base-type image)))"
         " \", \" (number->string (car (gimp-image-get-colormap image))) \" colour bytes, \""
         " (number->string (car (gimp-image-width image))) \" x \""
         " (number->string (car (gimp-image-height image))) \", \""
         " (number->string (car resolution)) \" x \" (number->string (cadr resolution)) \" ppi\"))"
         " (file-png-save2 RUN-NONINTERACTIVE image drawable " +
         Scheme(png) + " " + Scheme(png) +
         " 0 9 0 0 0 0 0 0 0)"
         " (gimp-image-delete image))";
}

// Opens `in` and exports it as `out` with these parameters of the export.
std::string OpenAndExport(const fs::path& in, const fs::path& out, const std::string& options) {
  return "(let* ((image " + Load(in) +
         ") (drawable (car (gimp-image-get-active-drawable image))))"
         " (file-ega-scr-save RUN-NONINTERACTIVE image drawable " +
         Scheme(out) + " " + Scheme(out) + " " + options + ") (gimp-image-delete image))";
}

// Whether GIMP's output says the command of this message ran to the end.
bool Said(const RunResult& run, const std::string& message) {
  return run.err.find(message) != std::string::npos;
}

class GimpPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(SCRVIEW_GIMP_PROGRAM).empty()) {
      GTEST_SKIP() << "gimp is not installed (scripts/install-deps.sh installs it)";
    }
    dir_ = FreshTempDir(
        "gimp_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // GIMP in batch mode on these Script-Fu commands, each on its own, in
  // surroundings of its own under the test's directory.
  RunResult Gimp(const std::vector<std::string>& commands) {
    std::vector<std::string> args = {kBatchScript.string(), (dir_ / "gimp").string(),
                                     SCRVIEW_GIMP_SYSTEM_PLUG_IN_DIR,
                                     SCRVIEW_GIMP_BUILD_PLUG_IN_DIR};
    args.insert(args.end(), commands.begin(), commands.end());
    setenv("GIMP", SCRVIEW_GIMP_PROGRAM, 1);
    RunResult run = RunCommand("/bin/bash", args, {}, std::chrono::seconds(240));
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0) << run.err;
    // GIMP goes on after a plug-in that crashes, but says so.
    EXPECT_EQ(run.err.find("crashed"), std::string::npos) << run.err;
    return run;
  }

  RunResult Scrconv(const std::vector<std::string>& args) {
    return RunCommand(scrview_test::ScrconvBinary(), args);
  }

  // Expects GIMP's PNG to hold scrconv's picture of `scr`: the colour map is
  // the palette in attribute order and the indices are the attributes.
  void ExpectScrconvsPicture(const fs::path& scr, const fs::path& gimp_png) {
    const fs::path png = dir_ / "scrconv.png";
    const RunResult run = Scrconv({scr.string(), png.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto expected = scrview_test::ReadPalettePng(png);
    const auto opened = scrview_test::ReadPalettePng(gimp_png);
    ASSERT_TRUE(expected);
    ASSERT_TRUE(opened) << "GIMP's PNG is no 4-bit palette PNG";
    EXPECT_EQ(opened->width, 640);
    EXPECT_EQ(opened->height, 350);
    EXPECT_EQ(opened->palette, expected->palette);
    size_t differ = 0;
    for (size_t i = 0; i < expected->pixels.size() && i < opened->pixels.size(); ++i) {
      differ += opened->pixels[i] != expected->pixels[i];
    }
    EXPECT_EQ(differ, 0u) << "indices that are not the attributes of scrconv's picture";
  }

  fs::path dir_;
};

TEST_F(GimpPluginTest, EachSampleOpensIndexedWithItsPaletteAndAttributesAtFourThirds) {
  const std::vector<fs::path> samples = Samples();
  ASSERT_FALSE(samples.empty());
  std::vector<std::string> commands;
  for (const fs::path& sample : samples) {
    commands.push_back(OpenAndDescribe(sample, dir_ / (sample.stem().string() + ".png")));
  }
  const RunResult run = Gimp(commands);
  for (const fs::path& sample : samples) {
    SCOPED_TRACE(sample.filename().string());
    // Indexed (2), the 16 colours of 3 bytes, and 350 rows as tall as 480
    // rows of square pixels would be: 72 by 72 * 350 / 480 pixels an inch.
    EXPECT_TRUE(Said(run, "opened " + sample.filename().string() +
                              ": type 2, 48 colour bytes, 640 x 350, 72.0 x 52.5 ppi"))
        << run.err;
    ExpectScrconvsPicture(sample, dir_ / (sample.stem().string() + ".png"));
  }
}

TEST_F(GimpPluginTest, AnOpenedPictureExportsAsItsOwnBytes) {
  const std::vector<fs::path> samples = Samples();
  std::vector<std::string> commands;
  // The options play no part for a picture taken as it is.
  for (const fs::path& sample : samples) {
    commands.push_back(OpenAndExport(sample, dir_ / sample.filename(), "1 2"));
  }
  Gimp(commands);
  for (const fs::path& sample : samples) {
    SCOPED_TRACE(sample.filename().string());
    ASSERT_TRUE(fs::exists(dir_ / sample.filename()));
    EXPECT_TRUE(convert::ReadWholeFile(dir_ / sample.filename()) == convert::ReadWholeFile(sample))
        << "the exported bytes differ from the file's";
  }
}

TEST_F(GimpPluginTest, APhotographExportsAsScrconvConvertsItWithEachOption) {
  const fs::path photo = kFixtures / "coffee_small.png";
  struct Row {
    std::string parameters;  // the export's palette and dither
    std::vector<std::string> scrconv;
  };
  const std::vector<Row> rows = {
      {"0 0", {"--palette", "best", "--dither", "fs"}},
      {"0 1", {"--palette", "best", "--dither", "ordered"}},
      {"0 2", {"--palette", "best", "--dither", "none"}},
      {"1 0", {"--palette", "default", "--dither", "fs"}},
      {"1 1", {"--palette", "default", "--dither", "ordered"}},
      {"1 2", {"--palette", "default", "--dither", "none"}},
  };
  // A transparent corner with soft edges too, which goes over black.
  const fs::path soft = dir_ / "soft.png";
  std::vector<std::string> commands = {
      "(let* ((image " + Load(photo) +
      ") (drawable (car (gimp-image-get-active-drawable image))))"
      " (gimp-layer-add-alpha drawable)"
      " (gimp-image-select-rectangle image CHANNEL-OP-REPLACE 0 0 120 80)"
      " (gimp-selection-feather image 40)"
      " (gimp-drawable-edit-clear drawable) (gimp-selection-none image)"
      " (file-png-save2 RUN-NONINTERACTIVE image drawable " +
      Scheme(soft) + " " + Scheme(soft) + " 0 9 0 0 0 0 0 0 1) (gimp-image-delete image))"};
  for (const Row& row : rows) {
    for (const fs::path& in : {photo, soft}) {
      const fs::path out = dir_ / (in.stem().string() + " " + row.parameters + ".SCR");
      commands.push_back(OpenAndExport(in, out, row.parameters));
    }
  }
  Gimp(commands);
  for (const Row& row : rows) {
    for (const fs::path& in : {photo, soft}) {
      SCOPED_TRACE(in.filename().string() + " with " + row.parameters);
      std::vector<std::string> args = row.scrconv;
      const fs::path expected = dir_ / "scrconv.SCR";
      args.insert(args.end(), {in.string(), expected.string()});
      const RunResult run = Scrconv(args);
      ASSERT_EQ(run.status, 0) << run.err;
      const fs::path exported = dir_ / (in.stem().string() + " " + row.parameters + ".SCR");
      ASSERT_TRUE(fs::exists(exported));
      EXPECT_TRUE(convert::ReadWholeFile(exported) == convert::ReadWholeFile(expected))
          << "GIMP's export differs from scrconv's conversion";
    }
  }
}

TEST_F(GimpPluginTest, AShortFileOpensWithItsBlanksAndSaysItIsShort) {
  const std::string short_header = convert::ReadWholeFile(kFixtures / "header_only_part.scr");
  const std::string short_planes = convert::ReadWholeFile(kFixtures / "short.scr");
  struct Row {
    std::string name;
    std::string bytes;
  };
  const std::vector<Row> rows = {
      {"planes.scr", short_planes},
      {"header.scr", short_header},
      {"empty.scr", ""},
  };
  std::vector<std::string> commands;
  for (const Row& row : rows) {
    WriteFile(dir_ / row.name, row.bytes);
    commands.push_back(OpenAndDescribe(dir_ / row.name, dir_ / (row.name + ".png")));
  }
  const RunResult run = Gimp(commands);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(Said(run, "opened " + row.name + ": type 2")) << run.err;
    ExpectScrconvsPicture(dir_ / row.name, dir_ / (row.name + ".png"));
    // The message is scrconv's warning.
    const RunResult scrconv =
        Scrconv({(dir_ / row.name).string(), (dir_ / "scrconv.png").string()});
    const std::string warning = dir_.string() + "/" + row.name + ": warning: ";
    const size_t at = scrconv.err.find(warning);
    ASSERT_NE(at, std::string::npos) << scrconv.err;
    const std::string text =
        scrconv.err.substr(at + warning.size(), scrconv.err.find('\n', at) - at - warning.size());
    EXPECT_TRUE(Said(run, "The SCR picture is cut short: " + text)) << run.err;
  }
}

TEST_F(GimpPluginTest, FailuresAreGimpsErrorsWithTheReasonAndWriteNothing) {
  const fs::path files = dir_ / "files";
  fs::create_directory(files);
  WriteFile(files / "damaged.scr", convert::ReadWholeFile(kFixtures / "byte64.scr"));
  // A name that says SCR on a device that never ends, beside the files
  // whose stock is taken (which reads them).
  const fs::path endless = dir_ / "endless.scr";
  fs::create_symlink("/dev/zero", endless);
  const fs::path card = kSamples / "TESTCARD.SCR";
  struct Row {
    std::string command;
    std::string reason;
  };
  // clang-format off
  const std::vector<Row> rows = {
      {"(gimp-file-load RUN-NONINTERACTIVE " + Scheme(files / "damaged.scr") + " \"damaged.scr\")", "The SCR picture is damaged: palette byte 3 is 64 (at most 63)"},
      {"(gimp-file-load RUN-NONINTERACTIVE " + Scheme(endless) + " \"endless.scr\")", "not a regular file"},
      {OpenAndExport(card, files / "palette.scr", "2 0"), "palette is 0 (best) or 1 (default), dither 0 (Floyd-Steinberg), 1 (ordered) or 2 (none)"},
      {OpenAndExport(card, files / "dither.scr", "0 -1"), "palette is 0 (best) or 1 (default), dither 0 (Floyd-Steinberg), 1 (ordered) or 2 (none)"},
      {OpenAndExport(card, files / "missing" / "card.scr", "0 0"), "cannot write " + (files / "missing" / "card.scr").string() + ": "},
  };
  // clang-format on
  std::vector<std::string> commands;
  for (const Row& row : rows) commands.push_back(row.command);
  // GIMP and the plug-in go on after each.
  commands.push_back("(gimp-message \"still running\")");
  const auto before = scrview_test::DirectoryStock(files);
  const RunResult run = Gimp(commands);
  size_t errors = 0;
  for (size_t at = 0; (at = run.err.find("execution error", at)) != std::string::npos; ++at) {
    ++errors;
  }
  EXPECT_EQ(errors, rows.size()) << run.err;
  for (const Row& row : rows) EXPECT_TRUE(Said(run, row.reason)) << row.command << "\n" << run.err;
  EXPECT_TRUE(Said(run, "still running")) << run.err;
  EXPECT_EQ(scrview_test::DirectoryStock(files), before) << "a failure left a file";
}

// By the one rule of every door: a name ending in .scr, or exactly one
// screen's bytes with a sound palette that no other format claims. A TGA of
// one screen's length whose header could be a palette, which GIMP's magic
// gives this plug-in, opens as GIMP's TGA plug-in opens it.
TEST_F(GimpPluginTest, GimpKnowsAPictureByItsNameOrByItsContent) {
  const std::string card = convert::ReadWholeFile(kSamples / "TESTCARD.SCR");
  const std::string planes = card.substr(16);
  auto with_palette = [&](std::string palette) { return palette + planes; };
  // 18 + 29 x 3862 bytes of grey, every header byte below 64.
  const std::string tall = std::string("\0\0\3\0\0\0\0\0\0\0\0\0\x1d\0\x16\x0f\x08\x20", 18) +
                           std::string(29 * 3862, '\x80');
  struct Row {
    std::string name;
    std::string bytes;
    int width;  // of the image opened; 0 when it does not open
  };
  // Names that no plug-in claims but this one's, so that only the content
  // can tell.
  const std::vector<Row> rows = {
      {"card.picture", card, 640},
      {"card.SCR", card, 640},
      {"short.picture", card.substr(0, 5000), 0},
      {"short.scr", card.substr(0, 5000), 640},
      {"longer.picture", card + "x", 0},
      {"black.picture", with_palette(std::string(16, '\0')), 0},
      {"black.scr", with_palette(std::string(16, '\0')), 640},
      {"light.picture", with_palette(std::string(16, '\x08')), 0},
      {"one-dark.picture", with_palette(std::string(15, '\x3f') + '\x07'), 640},
      {"byte64.picture", with_palette(std::string(15, '\x01') + '\x40'), 0},
      {"header.picture", card.substr(0, 15), 0},
      {"digits.picture", with_palette("0123456789 12345"), 0},
      {"tall.picture", tall, 29},
  };
  ASSERT_EQ(tall.size(), 112016u);
  std::vector<std::string> commands;
  for (const Row& row : rows) {
    WriteFile(dir_ / row.name, row.bytes);
    commands.push_back(
        "(let* ((image " + Load(dir_ / row.name) + ")) (gimp-message (string-append \"opened " +
        row.name +
        " \" (number->string (car (gimp-image-width image))))) (gimp-image-delete image))");
  }
  const RunResult run = Gimp(commands);
  for (const Row& row : rows) {
    if (row.width == 0) {
      EXPECT_FALSE(Said(run, "opened " + row.name + " ")) << row.name << "\n" << run.err;
    } else {
      EXPECT_TRUE(Said(run, "opened " + row.name + " " + std::to_string(row.width) + "\n"))
          << row.name << "\n"
          << run.err;
    }
  }
}

}  // namespace
