// scrconv as a user runs it: SCR pictures to PNG and back, images to SCR,
// batches, thumbnails, --info and the errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "convert/png_encoder.h"
#include "convert/scr_codec.h"
#include "ega/colours.h"
#include "tests/convert/image_files.h"
#include "tests/e2e/run_scrview.h"
#include "tests/support/machine_fixture.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(SCRVIEW_SOURCE_DIR) / "tests" / "convert" / "fixtures";
const fs::path kSamples = fs::path(SCRVIEW_SOURCE_DIR) / "samples";

RunResult Scrconv(const std::vector<std::string>& args) {
  return RunCommand(ScrconvBinary(), args);
}

// A picture in all 16 attributes, each in a colour of its own (or with
// attribute 9 showing attribute 15's colour): vertical bars crossed by a
// checker, so that plane order, bit order and the header order all show.
std::string BarsPicture(bool equal_colours) {
  const uint8_t header[16] = {0, 1, 4, 5, 2, 3, 20, 7, 56, 57, 60, 61, 58, 59, 62, 63};
  std::string file(std::begin(header), std::end(header));
  if (equal_colours) file[9] = 63;  // header offset 9 is attribute 9
  std::string planes(4 * 28000, '\0');
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int attribute = (x / 40 + ((x / 3 + y / 5) % 2) * 5) % 16;
      for (int p = 0; p < 4; ++p) {
        if (attribute & (1 << p))
          planes[p * 28000 + y * 80 + x / 8] |= static_cast<char>(0x80 >> (x % 8));
      }
    }
  }
  return file + planes;
}

// A picture of vertical stripes, one for each attribute in `shown`, in the
// palette `colours` (in attribute order).
std::string StripesPicture(const std::array<uint8_t, 16>& colours, const std::vector<int>& shown) {
  std::vector<uint8_t> pixels(640 * 350);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<uint8_t>(shown[i % 640 * shown.size() / 640]);
  return convert::EncodeScr(colours, pixels);
}

// A picture dithered at random over the attributes in `shown`, as a grey
// photograph is over the four greys.
std::string DitheredPicture(const std::array<uint8_t, 16>& colours, const std::vector<int>& shown) {
  std::vector<uint8_t> pixels(640 * 350);
  uint32_t noise = 12345;
  for (uint8_t& pixel : pixels) {
    noise = noise * 1103515245u + 12345u;
    pixel = static_cast<uint8_t>(shown[(noise >> 16) % shown.size()]);
  }
  return convert::EncodeScr(colours, pixels);
}

class ScrconvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // What scrview shows of this file, as 0xRRGGBB pixels.
  std::vector<uint32_t> ViewerShows(const fs::path& scr) {
    const fs::path shot = dir_ / "viewer.png";
    const RunResult r =
        RunScrview({"--headless", "--drive", "C=" + scr.parent_path().string(), "--keys", "Esc",
                    "--screenshot", shot.string(), scr.filename().string()},
                   scr.parent_path());
    EXPECT_EQ(r.status, 0) << r.err;
    const auto read_back = ReadPng(shot);
    return read_back ? read_back->pixels : std::vector<uint32_t>{};
  }
  fs::path dir_;
};

// A picture of at most four attributes is written at one or two bits a
// pixel, and its egAT chunk brings the attributes back.
TEST_F(ScrconvTest, ScrToPngShowsWhatTheViewerShowsAndComesBackByteForByte) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string warning;  // on standard error, "" for none
    bool comes_back;      // the PNG converts back to these very bytes
    int bits;             // a pixel's in the PNG
  };
  // Greys at the end of the palette, the other attributes repeating them.
  const std::array<uint8_t, 16> greys = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 56, 7, 63};
  const std::array<uint8_t, 16> standard = ega::kDefaultPalette;
  // clang-format off
  std::vector<Case> cases = {
      {"every attribute",      BarsPicture(false),                                "",                                                  true,  4},
      {"two equal colours",    BarsPicture(true),                                 "attributes 9 and 15 (EGA 63) show the same colour", true,  4},
      {"four greys, dithered", DitheredPicture(greys, {0, 13, 14, 15}),           "",                                                  true,  2},
      {"three, dithered",      DitheredPicture(standard, {1, 9, 12}),             "",                                                  true,  2},
      {"two, in stripes",      StripesPicture(standard, {12, 3}),                 "",                                                  true,  1},
      {"one",                  StripesPicture(standard, {6}),                     "",                                                  true,  1},
      {"five, in stripes",     StripesPicture(standard, {0, 1, 2, 3, 4}),         "",                                                  true,  4},
      {"short.scr",            ReadFileBytes(kFixtures / "short.scr"),            "the file has 5000 of 112016 bytes",                 false, 0},
      {"header_only_part.scr", ReadFileBytes(kFixtures / "header_only_part.scr"), "in the default palette",                            false, 0},
  };
  // clang-format on
  for (const auto& entry : fs::directory_iterator(kSamples)) {
    if (entry.path().extension() == ".SCR") {
      cases.push_back({entry.path().filename(), ReadFileBytes(entry.path()), "", true, 4});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(dir_ / "IN.SCR", c.bytes);
    const RunResult to_png = Scrconv({(dir_ / "IN.SCR").string(), (dir_ / "out.png").string()});
    EXPECT_EQ(to_png.status, 0) << to_png.err;
    if (c.warning.empty()) {
      EXPECT_EQ(to_png.err, "");
    } else {
      EXPECT_NE(to_png.err.find(c.warning), std::string::npos) << to_png.err;
    }
    const auto png = ReadPalettePng(dir_ / "out.png");
    ASSERT_TRUE(png.has_value()) << "not a palette PNG";
    if (c.bits != 0) {
      EXPECT_EQ(png->bit_depth, c.bits);
    }
    EXPECT_EQ(png->attribute_chunk.empty(), png->bit_depth == 4);
    ASSERT_EQ(png->width, 640);
    ASSERT_EQ(png->height, 350);
    const auto shown = ReadPng(dir_ / "out.png");
    EXPECT_TRUE(shown->pixels == ViewerShows(dir_ / "IN.SCR")) << "pixels differ from the viewer's";

    const RunResult back = Scrconv({(dir_ / "out.png").string(), (dir_ / "BACK.SCR").string()});
    EXPECT_EQ(back.status, 0) << back.err;
    const std::string again = ReadFileBytes(dir_ / "BACK.SCR");
    EXPECT_EQ(again.size(), 112016u);
    if (c.comes_back) {
      EXPECT_TRUE(again == c.bytes) << "the round trip changed the file";
    }
  }
}

TEST_F(ScrconvTest, AnRgbImageInEgaColoursIsTakenPixelForPixel) {
  // The test card's PNG, saved again as RGB by another program: its colours
  // go back to their default attributes, its pixels stay.
  ASSERT_EQ(Scrconv({(kSamples / "TESTCARD.SCR").string(), (dir_ / "card.png").string()}).status,
            0);
  const auto card = ReadPng(dir_ / "card.png");
  convert::RgbImage rgb{640, 350, {}};
  for (const uint32_t p : card->pixels) {
    rgb.rgb.insert(rgb.rgb.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                   static_cast<uint8_t>(p)});
  }
  convert::WritePng(rgb, dir_ / "rgb.png");
  const RunResult r = Scrconv({(dir_ / "rgb.png").string(), (dir_ / "CARD.SCR").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ViewerShows(dir_ / "CARD.SCR") == card->pixels);
}

TEST_F(ScrconvTest, ATargaImageIsReadTheRightWayUp) {
  // TGA has no signature: it is known by its name. Rows stored bottom-up.
  const RunResult r =
      Scrconv({(kFixtures / "red_over_blue.tga").string(), (dir_ / "TGA.SCR").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<uint32_t> shown = ViewerShows(dir_ / "TGA.SCR");
  ASSERT_EQ(shown.size(), 640u * 350u);
  const uint32_t top = shown[20 * 640 + 320], bottom = shown[330 * 640 + 320];
  EXPECT_GT(top >> 16 & 0xFF, top & 0xFF) << std::hex << top;
  EXPECT_GT(bottom & 0xFF, bottom >> 16 & 0xFF) << std::hex << bottom;
}

TEST_F(ScrconvTest, FailuresNameTheFileAndWriteNothing) {
  WriteFileBytes(dir_ / "text.png", "not a picture at all\n");
  WriteFileBytes(dir_ / "GOOD.SCR", BarsPicture(false));
  fs::create_directory(dir_ / "folder.scr");
  WriteFileBytes(dir_ / "old.png", "old");
  const std::string d = dir_.string() + "/";
  struct Case {
    std::vector<std::string> args;
    std::string err;  // its start
    int status;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {{(kFixtures / "byte64.scr").string(), d + "new.png"}, "scrconv: " + (kFixtures / "byte64.scr").string() + ": palette byte 3 is 64 (at most 63)\n", 1},
      {{d + "missing.scr", d + "new.png"}, "scrconv: " + d + "missing.scr: No such file or directory\n", 1},
      {{d + "folder.scr", d + "new.png"}, "scrconv: " + d + "folder.scr: Is a directory\n", 1},
      {{d + "text.png", d + "NEW.SCR"}, "scrconv: " + d + "text.png: ", 1},
      {{(kFixtures / "jpeg" / "truncated.jpg").string(), d + "NEW.SCR"}, "scrconv: " + (kFixtures / "jpeg" / "truncated.jpg").string() + ": Premature end of JPEG file\n", 1},
      {{(kFixtures / "jpeg" / "zero_height.jpg").string(), d + "NEW.SCR"}, "scrconv: " + (kFixtures / "jpeg" / "zero_height.jpg").string() + ": Empty JPEG image", 1},
      {{d + "GOOD.SCR", d + "new.bmp"}, "scrconv: " + d + "new.bmp: an SCR picture becomes a PNG", 1},
      {{d + "GOOD.SCR", d + "none/new.png"}, "scrconv: " + d + "none/new.png: cannot write: No such file or directory\n", 1},
      {{(kFixtures / "byte64.scr").string(), d + "old.png"}, "scrconv: ", 1},
      {{"--dither", "floyd", d + "GOOD.SCR", d + "new.png"}, "scrconv: --dither is fs", 2},
      {{"--scale", "0", d + "GOOD.SCR", d + "new.png"}, "scrconv: --scale needs a number", 2},
      {{d + "GOOD.SCR"}, "scrconv: give one input and one output", 2},
  };
  // clang-format on
  const auto before = DirectoryStock(dir_);
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const RunResult r = Scrconv(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(DirectoryStock(dir_), before);
  }
}

TEST_F(ScrconvTest, KnownImagesGiveTheStoredPictures) {
  struct Case {
    std::vector<std::string> options;
    std::string expected;
  };
  for (const Case& c :
       {Case{{}, "known_fs_best.scr"},
        Case{{"--dither", "ordered", "--palette", "default"}, "known_ordered_default.scr"},
        Case{{"--dither", "none", "--palette", "best"}, "known_none_best.scr"}}) {
    SCOPED_TRACE(c.expected);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {(kFixtures / "known.png").string(), (dir_ / "OUT.SCR").string()});
    const RunResult r = Scrconv(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ReadFileBytes(dir_ / "OUT.SCR") == ReadFileBytes(kFixtures / c.expected));
  }
}

TEST_F(ScrconvTest, BatchConvertsTheGoodOnesAndNamesTheBadOne) {
  const fs::path out = dir_ / "out";
  fs::create_directory(out);
  WriteFileBytes(dir_ / "A.SCR", BarsPicture(false));
  WriteFileBytes(dir_ / "B.SCR", BarsPicture(true));
  const RunResult r =
      Scrconv({"-o", out.string(), (dir_ / "A.SCR").string(), (kFixtures / "byte64.scr").string(),
               (dir_ / "B.SCR").string(), (kFixtures / "known.png").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("scrconv: " + (kFixtures / "byte64.scr").string() + ": palette byte 3"),
            std::string::npos)
      << r.err;
  for (const char* name : {"A.png", "B.png"}) EXPECT_TRUE(ReadPalettePng(out / name)) << name;
  EXPECT_TRUE(ReadFileBytes(out / "known.SCR") == ReadFileBytes(kFixtures / "known_fs_best.scr"));
  EXPECT_FALSE(fs::exists(out / "byte64.png"));
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 3);
}

TEST_F(ScrconvTest, ThumbnailsAspectAndScaleHaveTheirSizes) {
  const std::string scr = (kSamples / "TESTCARD.SCR").string();
  struct Case {
    std::vector<std::string> args;
    int width, height;
    bool palette;
  };
  for (const Case& c :
       {Case{{"--thumbnail", "256", scr}, 256, 192, false},
        Case{{"--thumbnail", "100", (kFixtures / "coffee_small.png").string()}, 100, 67, false},
        // Decoded at 1/8, 200 x 150, then filtered to its size.
        Case{{"--thumbnail", "128", (kFixtures / "jpeg" / "large.jpg").string()}, 128, 96, false},
        Case{{"--aspect", scr}, 640, 480, false},
        Case{{"--aspect", "--scale", "2", scr}, 1280, 960, false},
        Case{{"--scale", "3", scr}, 1920, 1050, true}}) {
    std::vector<std::string> args = c.args;
    if (args.size() < 4 || args[0] != "--thumbnail") args.push_back((dir_ / "t.png").string());
    const fs::path written = args.back();
    SCOPED_TRACE(args[0] + " " + args[1]);
    const RunResult r = Scrconv(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto png = ReadPng(written);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, c.width);
    EXPECT_EQ(png->height, c.height);
    EXPECT_EQ(ReadPalettePng(written).has_value(), c.palette);
  }
  // Whole-pixel copies: pixel (x, y) of the picture is the block at (3x, 3y).
  const auto one = ReadPng((Scrconv({scr, (dir_ / "one.png").string()}), dir_ / "one.png"));
  const auto three = ReadPng(dir_ / "t.png");
  for (const int at : {0, 639, 640 * 175 + 13, 640 * 350 - 1}) {
    const int x = at % 640, y = at / 640;
    EXPECT_EQ(three->pixels[(3 * y + 2) * 1920 + 3 * x + 1], one->pixels[at]) << x << "," << y;
  }
  // The 4:3 picture keeps the colours of the rows it stretches.
  const auto four_thirds =
      ReadPng((Scrconv({"--aspect", scr, (dir_ / "a.png").string()}), dir_ / "a.png"));
  EXPECT_EQ(four_thirds->pixels[240 * 640 + 20], one->pixels[175 * 640 + 20]);
}

// A thumbnailer is given whatever the file manager's database types as an SCR
// picture, named as it is, and takes it for what the one rule says: a name
// ending in .scr is a picture unless another format's signature claims the
// file; without that name, only 112016 bytes whose palette is EGA colours,
// one dark and one not black, are one; anything else goes to the image
// decoders. Every input gives a thumbnail or one line that names the file,
// and no output.
TEST_F(ScrconvTest, ThumbnailsKnowAnScrPictureByItsContent) {
  const std::string card = ReadFileBytes(kSamples / "TESTCARD.SCR");
  const std::string png = ReadFileBytes(kFixtures / "coffee_small.png");
  const std::string unknown = "not an image that scrconv reads";
  struct Case {
    std::string name;
    std::string bytes;
    int width;  // 0: a failure
    std::string err;
  };
  // clang-format off
  const Case cases[] = {
      {"testcard", card, 256, ""},
      {"card.data", card, 256, ""},
      {"picture.SCR", card, 256, ""},
      {"longer.scr", card + "more", 256, ""},
      {"header.scr", card.substr(0, 16), 256, "warning: the file has 16 of 112016 bytes; the rest is shown as the viewer shows it\n"},
      {"blank.scr", std::string(112016, '\0'), 256, ""},
      {"coffee", png, 256, ""},
      {"coffee.scr", png, 256, ""},
      // No name: a palette alone, more than a screen, a black palette,
      // fewer bytes than a palette, text.
      {"header", card.substr(0, 16), 0, unknown},
      {"longer", card + "more", 0, unknown},
      {"blank", std::string(112016, '\0'), 0, unknown},
      {"tiny", std::string(15, '\0'), 0, unknown},
      {"text", "A note, not a picture: every byte is above 63?\n", 0, unknown},
      {"damaged.scr", std::string(16, '\x40') + card.substr(16), 0, "palette byte 0 is 64 (at most 63)\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path in = dir_ / c.name;
    const fs::path out = dir_ / "thumb.png";
    WriteFileBytes(in, c.bytes);
    const RunResult r = Scrconv({"--thumbnail", "256", in.string(), out.string()});
    if (c.width == 0) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err.rfind("scrconv: " + in.string() + ": " + c.err, 0), 0u) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_FALSE(fs::exists(out));
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, c.err.empty() ? "" : "scrconv: " + in.string() + ": " + c.err);
      const auto thumb = ReadPng(out);
      ASSERT_TRUE(thumb.has_value());
      EXPECT_EQ(thumb->width, c.width);
    }
    fs::remove(in);
    fs::remove(out);
  }
}

TEST_F(ScrconvTest, InfoHelpAndVersion) {
  WriteFileBytes(dir_ / "B.SCR", BarsPicture(true));
  const RunResult info =
      Scrconv({"--info", (dir_ / "B.SCR").string(), (kFixtures / "short.scr").string()});
  EXPECT_EQ(info.status, 0) << info.err;
  for (const std::string& line : std::vector<std::string>{
           (dir_ / "B.SCR").string() + ": 112016 bytes, complete\n",
           "  attribute  9: EGA 63  #FFFFFF", "colours used: 16 of 16\n",
           "same colour: attributes 9 and 15 (EGA 63)\n",
           (kFixtures / "short.scr").string() + ": 5000 bytes, short by 107016"}) {
    EXPECT_NE(info.out.find(line), std::string::npos) << line << "\nin\n" << info.out;
  }
  const RunResult help = Scrconv({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: scrconv", 0), 0u);
  EXPECT_EQ(Scrconv({"--version"}).out, "scrconv 0.1.0\n");
}

TEST_F(ScrconvTest, EqualColoursAreNamedOncePerGroup) {
  std::string picture = BarsPicture(true);  // attribute 9 shows 15's colour
  // Header offsets 0, 2 and 5 are attributes 0, 4 and 3: all black.
  picture[2] = 0, picture[5] = 0;
  WriteFileBytes(dir_ / "SAME.SCR", picture);
  const RunResult r = Scrconv({(dir_ / "SAME.SCR").string(), (dir_ / "same.png").string()});
  EXPECT_EQ(r.status, 0);
  const std::string start = "scrconv: " + (dir_ / "SAME.SCR").string() + ": warning: attributes ";
  const std::string end =
      " show the same colour; the PNG keeps them apart, but a program that saves it again may "
      "not\n";
  EXPECT_EQ(r.err, start + "0, 3 and 4 (EGA 0)" + end + start + "9 and 15 (EGA 63)" + end);
  const RunResult info = Scrconv({"--info", (dir_ / "SAME.SCR").string()});
  EXPECT_NE(info.out.find("same colour: attributes 0, 3 and 4 (EGA 0)\n"
                          "same colour: attributes 9 and 15 (EGA 63)\n"),
            std::string::npos)
      << info.out;
}

// Two attributes of one colour are warned of only when pixels show both:
// then a program that saves the PNG again by its colours may merge them.
// An unused attribute that repeats a colour, as scrconv's conversions leave
// every slot that their picture does not need, is no cause.
TEST_F(ScrconvTest, EqualColoursAreWarnedOfOnlyWhenPixelsShowBoth) {
  constexpr std::array<uint8_t, 16> kDistinct = {0,  1,  4,  5,  2,  3,  20, 7,
                                                 56, 57, 60, 61, 58, 59, 62, 63};
  auto with = [&](std::initializer_list<std::pair<int, uint8_t>> changes) {
    std::array<uint8_t, 16> colours = kDistinct;
    for (const auto& [attribute, ega] : changes) colours[attribute] = ega;
    return colours;
  };
  // An image of one colour, which scrconv shows in a few attributes and
  // fills the others with repeats of them.
  convert::RgbImage flat{64, 48, {}};
  for (int i = 0; i < 64 * 48; ++i) flat.rgb.insert(flat.rgb.end(), {0x33, 0x66, 0xCC});
  convert::WritePng(flat, dir_ / "flat.png");
  ASSERT_EQ(Scrconv({(dir_ / "flat.png").string(), (dir_ / "FLAT.SCR").string()}).status, 0);
  ASSERT_NE(Scrconv({"--info", (dir_ / "FLAT.SCR").string()}).out.find("same colour: "),
            std::string::npos);
  const std::vector<int> all_but_9 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> warned;  // the groups named, in order
  } cases[] = {
      {"9 repeats 15, unused", StripesPicture(with({{9, 63}}), all_but_9), {}},
      {"9 and 15 both shown",
       StripesPicture(with({{9, 63}}), {9, 15}),
       {"attributes 9 and 15 (EGA 63)"}},
      {"0, 3 and 4 black, 4 unused",
       StripesPicture(with({{3, 0}, {4, 0}}), {0, 3, 5}),
       {"attributes 0 and 3 (EGA 0)"}},
      {"0, 3 and 4 black, all shown",
       StripesPicture(with({{3, 0}, {4, 0}}), {4, 3, 0}),
       {"attributes 0, 3 and 4 (EGA 0)"}},
      {"every slot repeats one unused", StripesPicture(std::array<uint8_t, 16>{}, {7}), {}},
      {"made by scrconv from one colour", ReadFileBytes(dir_ / "FLAT.SCR"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(dir_ / "IN.SCR", c.bytes);
    const RunResult r = Scrconv({(dir_ / "IN.SCR").string(), (dir_ / "out.png").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string expected;
    for (const std::string& group : c.warned) {
      expected += "scrconv: " + (dir_ / "IN.SCR").string() + ": warning: " + group +
                  " show the same colour; the PNG keeps them apart, but a program that saves it "
                  "again may not\n";
    }
    EXPECT_EQ(r.err, expected);
    EXPECT_TRUE(ReadPalettePng(dir_ / "out.png").has_value());
  }
}

TEST_F(ScrconvTest, InfoOfAnImageDescribesItAndAnEmptyImageIsEmpty) {
  WriteFileBytes(dir_ / "empty.png", "");
  WriteFileBytes(dir_ / "text.gif", "GIF89a");
  struct Case {
    std::vector<std::string> args;
    std::string out;  // its start
    std::string err;
    int status;
  };
  const std::string known = (kFixtures / "known.png").string();
  const std::string empty = (dir_ / "empty.png").string(), text = (dir_ / "text.gif").string();
  // clang-format off
  const Case cases[] = {
      {{"--info", known}, known + ": ", "", 0},
      {{"--info", empty}, "", "scrconv: " + empty + ": empty file\n", 1},
      {{empty, (dir_ / "E.SCR").string()}, "", "scrconv: " + empty + ": empty file\n", 1},
      {{"--thumbnail", "64", empty, (dir_ / "e.png").string()}, "", "scrconv: " + empty + ": empty file\n", 1},
      {{"--info", text}, text + ": 6 bytes, GIF image\n", "scrconv: " + text + ": the file ends before the picture is complete\n", 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const RunResult r = Scrconv(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
    EXPECT_EQ(r.err, c.err);
  }
  const RunResult info = Scrconv({"--info", known});
  EXPECT_NE(info.out.find("PNG image, "), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("orientation: 1 (as stored)\n"), std::string::npos) << info.out;
  EXPECT_FALSE(fs::exists(dir_ / "E.SCR"));
  EXPECT_FALSE(fs::exists(dir_ / "e.png"));
}

// The bytes tell the format whatever the name. TGA, which has no signature,
// is known by its name, in any case, or by a header that the file's length
// bears out.
TEST_F(ScrconvTest, TheBytesTellTheFormatAndATargaItsNameOrItsHeaderAndLength) {
  const Picture picture = Quadrants(16, 8, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
  const std::string tga = TgaFile(picture, 0x20);
  const std::string unknown =
      "not an image that scrconv reads (PNG, JPEG, GIF, BMP, TGA, TIFF or WebP), nor an SCR "
      "picture (a name ending in .scr, or 112016 bytes that no other format claims)";
  struct Case {
    std::string name;
    std::string bytes;
    std::string format;  // empty: refused as unknown
  };
  // clang-format off
  const Case cases[] = {
      {"png.tga",         PngFile(picture),              "PNG"},
      {"webp.png",        WebpFile(picture),             "WebP"},
      {"gif.jpg",         GifFile(picture),              "GIF"},
      {"bitmap",          BmpFile(picture),              "BMP"},
      {"tiff.TGA",        TiffFile(picture),             "TIFF"},
      {"targa.tga",       tga,                           "TGA"},
      {"targa.TARGA",     tga,                           "TGA"},
      {"targa.Vst",       tga,                           "TGA"},
      {"targa.jpg",       tga,                           "TGA"},
      {"targa",           tga,                           "TGA"},
      {"runs",            TgaFile(picture, 0x20, true),  "TGA"},
      {"a_byte_more",     tga + "x",                     ""},
      {"a_byte_less",     tga.substr(0, tga.size() - 1), ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::string file = (dir_ / c.name).string();
    WriteFileBytes(file, c.bytes);
    const RunResult r = Scrconv({"--info", file});
    if (c.format.empty()) {
      EXPECT_EQ(r.status, 1) << c.name;
      EXPECT_EQ(r.err, "scrconv: " + file + ": " + unknown + "\n") << c.name;
    } else {
      EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
      EXPECT_NE(r.out.find(", " + c.format + " image, 16 \u00d7 8 pixels\n"), std::string::npos)
          << c.name << ": " << r.out;
    }
  }
}

// The doors of scrconv (--thumbnail, --info, a conversion) take a small
// file of another format for what it is, under any name: a TGA whose first
// 16 bytes could be a palette among them, which the thumbnailer once took
// for an SCR picture of planar noise. Only a name ending in .scr makes a
// TGA, which has no signature, an SCR picture: the name is the word there.
TEST_F(ScrconvTest, NoDoorTakesASmallImageOfAnotherFormatForAPicture) {
  for (const ImageFile& file : SmallImageFiles()) {
    const fs::path own = dir_ / (file.name + "." + file.extension);
    WriteFileBytes(own, file.bytes);
    const RunResult own_thumbnail =
        Scrconv({"--thumbnail", "64", own.string(), (dir_ / "own.png").string()});
    ASSERT_EQ(own_thumbnail.status, 0) << file.name << ": " << own_thumbnail.err;
    const std::string expected_thumbnail = ReadFileBytes(dir_ / "own.png");
    for (const std::string& name : {own.filename().string(), file.name, file.name + ".data"}) {
      SCOPED_TRACE(name);
      const fs::path in = dir_ / name;
      WriteFileBytes(in, file.bytes);
      const RunResult info = Scrconv({"--info", in.string()});
      EXPECT_EQ(info.status, 0) << info.err;
      EXPECT_NE(info.out.find(", " + file.format + " image, " + std::to_string(file.width) +
                              " \u00d7 " + std::to_string(file.height) + " pixels\n"),
                std::string::npos)
          << info.out;
      const fs::path thumbnail = dir_ / "thumbnail.png";
      const RunResult made = Scrconv({"--thumbnail", "64", in.string(), thumbnail.string()});
      EXPECT_EQ(made.status, 0) << made.err;
      EXPECT_EQ(made.err, "");
      EXPECT_TRUE(ReadFileBytes(thumbnail) == expected_thumbnail) << "not the image's thumbnail";
      const fs::path scr = dir_ / "OUT.SCR";
      const RunResult converted = Scrconv({in.string(), scr.string()});
      EXPECT_EQ(converted.status, 0) << converted.err;
      EXPECT_EQ(converted.err, "");
      fs::remove(scr);
    }
    // Named .scr: a signature is the format's still; a TGA is an SCR picture.
    const fs::path named = dir_ / (file.name + ".scr");
    WriteFileBytes(named, file.bytes);
    const RunResult info = Scrconv({"--info", named.string()});
    EXPECT_EQ(info.status, 0) << info.err;
    const bool tga = file.format == "TGA";
    EXPECT_EQ(info.out.find(", " + file.format + " image, ") != std::string::npos, !tga)
        << file.name << ".scr: " << info.out;
    EXPECT_EQ(info.out.find("\npalette") != std::string::npos, tga)
        << file.name << ".scr: " << info.out;
    if (tga) continue;
    // Its PNG would be an SCR picture's: the message says what it is.
    const fs::path png = dir_ / "out.png";
    const RunResult refused = Scrconv({named.string(), png.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "scrconv: " + png.string() +
                               ": an image becomes an SCR picture: the name must end in .scr (the "
                               "input, named .scr, is no SCR picture: it is a " +
                               file.format + " image)\n");
  }
}

// A name's control characters would split a message's one line or drive
// the terminal: every message, and --info's line that names the file, shows
// them as their C escapes.
TEST_F(ScrconvTest, ANameWithControlCharactersStaysOnOneLine) {
  const std::string card = ReadFileBytes(kSamples / "TESTCARD.SCR");
  struct Row {
    std::string name;
    std::string shown;
  };
  const Row rows[] = {
      {"new\nline", "new\\nline"},
      {"tab\there", "tab\\there"},
      {"esc\x1b[31mred", "esc\\x1b[31mred"},
      {"del\x7f", "del\\x7f"},
      {"c1\xc2\x9b", "c1\\x9b"},
      {"kamen\xc3\xadk", "kamen\xc3\xadk"},
  };
  const std::string unknown = ": not an image that scrconv reads";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shown);
    const fs::path text = dir_ / (row.name + ".png");
    WriteFileBytes(text, "not a picture at all");
    const std::string shown = (dir_ / row.shown).string() + ".png";
    const RunResult one = Scrconv({text.string(), (dir_ / "OUT.SCR").string()});
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(one.err.rfind("scrconv: " + shown + unknown, 0), 0u) << one.err;
    EXPECT_EQ(std::count(one.err.begin(), one.err.end(), '\n'), 1) << one.err;
    fs::create_directories(dir_ / "out");
    const RunResult batch = Scrconv({"-o", (dir_ / "out").string(), text.string()});
    EXPECT_EQ(batch.err.rfind("scrconv: " + shown + unknown, 0), 0u) << batch.err;
    EXPECT_EQ(std::count(batch.err.begin(), batch.err.end(), '\n'), 1) << batch.err;
    const fs::path picture = dir_ / (row.name + ".scr");
    WriteFileBytes(picture, card.substr(0, 5000));
    const RunResult info = Scrconv({"--info", picture.string()});
    EXPECT_EQ(info.out.rfind((dir_ / row.shown).string() + ".scr: 5000 bytes, short by", 0), 0u)
        << info.out;
    const RunResult png = Scrconv({picture.string(), (dir_ / "out.png").string()});
    EXPECT_EQ(png.err, "scrconv: " + (dir_ / row.shown).string() +
                           ".scr: warning: the file has 5000 of 112016 bytes; the rest is shown "
                           "as the viewer shows it\n");
  }
}

TEST_F(ScrconvTest, EachRunLoadsOnlyTheDecoderItNeedsAndNoneOfSdl) {
  // The decoders' libraries other than libjpeg are opened for a file of
  // their format: SCR pictures and JPEG photographs start without them.
  const std::string out = (dir_ / "out").string();
  WriteFileBytes(dir_ / "p.gif", "GIF89a");
  struct Case {
    std::vector<std::string> args;
    std::set<std::string> decoders;  // loaded beyond the runtimes, libdeflate and libjpeg
  };
  const Case cases[] = {
      {{(kFixtures / "jpeg" / "small.jpg").string(), out + ".SCR"}, {}},
      {{"--thumbnail", "64", (kFixtures / "jpeg" / "small.jpg").string(), out + ".png"}, {}},
      {{(kSamples / "COFFEE.SCR").string(), out + ".png"}, {}},
      {{"--thumbnail", "64", (kSamples / "COFFEE.SCR").string(), out + ".png"}, {}},
      {{"--info", (kSamples / "COFFEE.SCR").string()}, {}},
      {{(kFixtures / "red_over_blue.tga").string(), out + ".SCR"}, {}},
      // libspng reads PNG files with zlib; libdeflate writes them.
      {{(kFixtures / "known.png").string(), out + ".SCR"}, {"libspng", "libz"}},
      {{"--info", (dir_ / "p.gif").string()}, {"libgif"}},
  };
  // The C and C++ runtimes, libdeflate for PNG files, libjpeg, and the sanitizers.
  const std::set<std::string> always = {"libdeflate", "libjpeg",    "libstdc++", "libm",
                                        "libgcc_s",   "libc",       "libasan",   "libubsan",
                                        "libdl",      "libpthread", "librt",     "libresolv"};
  for (const Case& c : cases) {
    std::string shown = "scrconv";
    for (const std::string& arg : c.args) shown += " " + arg;
    std::vector<std::string> words = {"LD_DEBUG=files", ScrconvBinary().string()};
    words.insert(words.end(), c.args.begin(), c.args.end());
    const RunResult run = RunCommand("/usr/bin/env", words, dir_);
    const std::vector<std::string> loaded = LoadedLibraries(run.err);
    EXPECT_FALSE(loaded.empty()) << shown;
    std::set<std::string> decoders;
    for (const std::string& library : loaded) {
      EXPECT_EQ(library.find("SDL"), std::string::npos) << shown << " loads " << library;
      if (always.count(library) == 0) decoders.insert(library);
    }
    EXPECT_EQ(decoders, c.decoders) << shown;
  }
}

}  // namespace
}  // namespace scrview_test
