// Pictures come out the right way up: a photograph's EXIF orientation (all
// eight) in JPEG, PNG and TIFF, and TGA's origin, each against the picture
// as it is meant to be seen. The stored quadrants of every case are written
// out by hand.
#include <gtest/gtest.h>

#include <filesystem>

#include "convert/scr_codec.h"
#include "tests/convert/image_files.h"
#include "tests/e2e/run_scrview.h"
#include "tests/support/machine_fixture.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t R = 0xAA0000, G = 0x00AA00, B = 0x0000AA, W = 0xFFFFFF;
// As seen: red top left, green top right, blue bottom left, white bottom right.
constexpr uint32_t kSeen[4] = {R, G, B, W};

struct Stored {
  int orientation;
  uint32_t quadrants[4];  // as stored: top left, top right, bottom left, bottom right
};
// The stored rows of each orientation, turned back by hand from kSeen.
const Stored kStored[] = {
    {1, {R, G, B, W}}, {2, {G, R, W, B}}, {3, {W, B, G, R}}, {4, {B, W, R, G}},
    {5, {R, B, G, W}}, {6, {G, W, R, B}}, {7, {W, G, B, R}}, {8, {B, R, W, G}},
};

class OrientationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The quadrant colours of the SCR picture made of `bytes`, nearest colour
  // in the default palette: a 4:3 picture fills the screen.
  void ExpectSeenRightWayUp(const std::string& name, const std::string& bytes) {
    SCOPED_TRACE(name);
    WriteFileBytes(dir_ / name, bytes);
    const RunResult r =
        RunCommand(ScrconvBinary(), {"--dither", "none", "--palette", "default",
                                     (dir_ / name).string(), (dir_ / "OUT.SCR").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const convert::ScrPicture scr = convert::DecodeScr(ReadFileBytes(dir_ / "OUT.SCR"));
    const int xs[2] = {160, 480}, ys[2] = {87, 262};
    for (int q = 0; q < 4; ++q) {
      const int x = xs[q % 2], y = ys[q / 2];
      const uint8_t a = scr.image.pixels[static_cast<size_t>(y) * 640 + x];
      EXPECT_EQ(scr.image.palette[a], kSeen[q]) << std::hex << "quadrant " << q;
    }
  }
  fs::path dir_;
};

// Stored 160 x 120, or 120 x 160 where the orientation swaps the sides.
Picture StoredPicture(const Stored& s) {
  const bool swaps = s.orientation >= 5;
  return Quadrants(swaps ? 120 : 160, swaps ? 160 : 120, s.quadrants);
}

TEST_F(OrientationTest, JpegHonoursAllEightExifOrientations) {
  for (const Stored& s : kStored) {
    const std::string o = std::to_string(s.orientation);
    ExpectSeenRightWayUp("o" + o + ".jpg", JpegFile(StoredPicture(s), s.orientation));
  }
}

TEST_F(OrientationTest, PngExifAndTiffOrientationsAreHonoured) {
  for (const Stored& s : kStored) {
    const std::string o = std::to_string(s.orientation);
    ExpectSeenRightWayUp("o" + o + ".png", WithExifChunk(PngFile(StoredPicture(s)), s.orientation));
    ExpectSeenRightWayUp("o" + o + ".tif", TiffFile(StoredPicture(s), s.orientation));
  }
}

TEST_F(OrientationTest, TgaHonoursItsOriginBits) {
  struct Origin {
    uint8_t descriptor;
    uint32_t stored[4];  // the first stored row first
  };
  const Origin origins[] = {
      {0x00, {B, W, R, G}},  // bottom left, the default
      {0x20, {R, G, B, W}},  // top left
      {0x10, {W, B, G, R}},  // bottom right
      {0x30, {G, R, W, B}},  // top right
  };
  for (const Origin& o : origins) {
    for (const bool rle : {false, true}) {
      ExpectSeenRightWayUp("origin" + std::to_string(o.descriptor) + (rle ? "_rle" : "") + ".tga",
                           TgaFile(Quadrants(160, 120, o.stored), o.descriptor, rle));
    }
  }
}

// An animation gives its first frame.
TEST_F(OrientationTest, EveryFormatGivesThePictureAsStored) {
  const Picture seen = Quadrants(160, 120, kSeen);
  const std::pair<std::string, std::string> files[] = {
      {"bottom_up.bmp", BmpFile(seen)},
      {"top_down.bmp", BmpFile(seen, true)},
      {"plain.gif", GifFile(seen)},
      {"lossless.webp", WebpFile(seen)},
      {"plain.tif", TiffFile(seen)},
      {"plain.png", PngFile(seen)},
      {"no_exif.jpg", JpegFile(seen)},
      {"progressive.jpg", JpegFile(seen, 0, true)},
      {"exif_1.jpg", JpegFile(seen, 1)},
      {"animated.webp", AnimatedWebpFile(seen, Quadrants(160, 120, {W, B, G, R}))},
  };
  for (const auto& [name, bytes] : files) ExpectSeenRightWayUp(name, bytes);
}

TEST_F(OrientationTest, InfoTellsTheOrientationAndTheSizeAsSeen) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string text;
  };
  // clang-format off
  const Case cases[] = {
      {"o6.jpg", JpegFile(StoredPicture(kStored[5]), 6), "o6.jpg: 0 bytes, JPEG image, 120 \u00d7 160 pixels\norientation: 6 (turned 90\u00b0 clockwise), shown 160 \u00d7 120\n"},
      {"o1.png", PngFile(StoredPicture(kStored[0])), "o1.png: 0 bytes, PNG image, 160 \u00d7 120 pixels\norientation: 1 (as stored)\n"},
      {"o8.png", WithExifChunk(PngFile(StoredPicture(kStored[7])), 8), "orientation: 8 (turned 90\u00b0 anticlockwise), shown 160 \u00d7 120\n"},
      {"plain.tga", TgaFile(StoredPicture(kStored[0]), 0x20), "plain.tga: 0 bytes, TGA image, 160 \u00d7 120 pixels\n"},
      {"o3.tif", TiffFile(StoredPicture(kStored[2]), 3), "orientation: 3 (turned 180\u00b0)\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(dir_ / c.name, c.bytes);
    const RunResult r = RunCommand(ScrconvBinary(), {"--info", (dir_ / c.name).string()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string expected = c.text;
    const std::string size = std::to_string(c.bytes.size()) + " bytes";
    if (const size_t at = expected.find("0 bytes"); at != std::string::npos) {
      expected = (dir_ / "").string() + expected.replace(at, 7, size);
    }
    EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace scrview_test
