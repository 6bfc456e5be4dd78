// Loading SCR files of every length onto the emulated screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/video/vga.h"
#include "platform/video/video.h"
#include "scr_test_data.h"
#include "scrfile/scrfile.h"
#include "tests/support/machine_fixture.h"

namespace {

using scrview_test::CountingHeader;
using scrview_test::MakeScrFile;
using scrview_test::PlaneByte;

class LoadScreenTest : public scrview_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    platform::SetGraphicsMode();
  }
  uint8_t Plane(int p, int i) { return platform::VgaOf(*machine_).plane(p)[i]; }
  // The palette as the mode set left it, to see that a load did not touch it.
  std::array<uint8_t, 16> Palette() {
    std::array<uint8_t, 16> out{};
    for (int a = 0; a < 16; ++a) out[a] = platform::VgaOf(*machine_).palette(a);
    return out;
  }
  // Checks plane p byte i against the file of `length` bytes.
  void ExpectPlanesFromFileOf(size_t length) {
    for (int p = 0; p < 4; ++p) {
      for (int i = 0; i < 28000; ++i) {
        const size_t at = 16 + static_cast<size_t>(p) * 28000 + i;
        const uint8_t expected = at < length ? PlaneByte(p, i) : 0x20;
        ASSERT_EQ(Plane(p, i), expected) << "plane " << p << " byte " << i;
      }
    }
  }
};

TEST_F(LoadScreenTest, HeaderSetsThePaletteInHeaderOrder) {
  WriteHostFile("PIC.SCR", MakeScrFile(CountingHeader()));
  std::string header;
  scrfile::LoadScreen("pic.scr", header);
  EXPECT_EQ(header, CountingHeader());
  // Header offset i holds attribute i with bits 1 and 2 exchanged.
  const int attribute_at_offset[16] = {0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(platform::VgaOf(*machine_).palette(attribute_at_offset[i]), 40 + i)
        << "header offset " << i;
  }
  ExpectPlanesFromFileOf(112016);
}

TEST_F(LoadScreenTest, ShortFilesShowTheBlankFiller) {
  struct Row {
    size_t length;
    bool palette_set;
  };
  const Row rows[] = {{0, false}, {10, false}, {16, true}, {50000, true}, {120000, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE("file of " + std::to_string(r.length) + " bytes");
    platform::SetGraphicsMode();
    const auto before = Palette();
    const std::string file = MakeScrFile(CountingHeader(), r.length);
    WriteHostFile("PIC.SCR", file);
    std::string header = "stale";
    scrfile::LoadScreen("PIC.SCR", header);
    EXPECT_EQ(header, file.substr(0, 16));
    if (r.palette_set) {
      EXPECT_EQ(platform::VgaOf(*machine_).palette(2), 44);
    } else {
      EXPECT_EQ(Palette(), before);
    }
    ExpectPlanesFromFileOf(std::min<size_t>(r.length, 112016));
  }
}

TEST_F(LoadScreenTest, EmptyFileDrawsALineInColour15AtTheThirdPixelOfEachColumn) {
  WriteHostFile("EMPTY.SCR", "");
  std::string header;
  scrfile::LoadScreen("EMPTY.SCR", header);
  EXPECT_EQ(header, "");
  EXPECT_EQ(platform::ReadPixel(2, 0), 15);
  EXPECT_EQ(platform::ReadPixel(10, 349), 15);
  EXPECT_EQ(platform::ReadPixel(3, 100), 0);
}

TEST_F(LoadScreenTest, ColourAbove63SetsTheAttributesBeforeItAndCopiesNoPlane) {
  std::string header = CountingHeader();
  header[4] = 64;  // attribute 2 comes third in the palette order
  WriteHostFile("BAD.SCR", MakeScrFile(header));
  std::string out;
  try {
    scrfile::LoadScreen("BAD.SCR", out);
    FAIL() << "header byte 64 was accepted";
  } catch (const platform::RuntimeError& e) {
    EXPECT_STREQ(e.what(), "Illegal function call");
  }
  EXPECT_EQ(platform::VgaOf(*machine_).palette(0), 40);
  EXPECT_EQ(platform::VgaOf(*machine_).palette(1), 41);
  EXPECT_EQ(platform::VgaOf(*machine_).palette(2), 2);  // unchanged
  EXPECT_EQ(Plane(0, 0), 0);
}

TEST_F(LoadScreenTest, MissingFileIsNotFoundAndNotCreated) {
  std::string header;
  try {
    scrfile::LoadScreen("NOPE.SCR", header);
    FAIL() << "a missing file loaded";
  } catch (const platform::RuntimeError& e) {
    EXPECT_STREQ(e.what(), "File not found");
  }
  EXPECT_FALSE(std::filesystem::exists(root_ / "NOPE.SCR"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "nope.scr"));
}

TEST_F(LoadScreenTest, TwoLoadsInARowLeavePlaneThreeSelected) {
  WriteHostFile("A.SCR", MakeScrFile(CountingHeader()));
  std::string header;
  scrfile::LoadScreen("A.SCR", header);
  scrfile::LoadScreen("A.SCR", header);
  EXPECT_EQ(header, CountingHeader());
  EXPECT_EQ(platform::VgaOf(*machine_).map_mask(), 0x08);
}

TEST_F(LoadScreenTest, TrailingBlanksOfTheNameAreNotPartOfIt) {
  WriteHostFile("pic1.scr", MakeScrFile(CountingHeader()));
  std::string header;
  scrfile::LoadScreen("PIC1.SCR    ", header);
  EXPECT_EQ(header, CountingHeader());
}

// The host learns which of its files the screen shows, by the host's own
// spelling of the path, and that none does once the screen is wiped.
TEST_F(LoadScreenTest, TheHostIsToldTheHostFileOnTheScreen) {
  WriteHostFile("A.SCR", MakeScrFile(CountingHeader()));
  WriteHostFile("sub/b.scr", MakeScrFile(CountingHeader()));
  const std::string root = std::filesystem::weakly_canonical(root_).string();
  const std::optional<std::string> none;
  std::string header;
  scrfile::LoadScreen("A.SCR", header);
  scrfile::LoadScreen("a.scr", header);  // the same file: nothing new to tell
  scrfile::LoadScreen("SUB\\B.SCR", header);
  platform::ClearScreen();
  EXPECT_THROW(scrfile::LoadScreen("NOPE.SCR", header), platform::RuntimeError);
  scrfile::LoadScreen("A.SCR", header);
  platform::SetGraphicsMode();
  platform::SetTextMode();  // no file's picture still
  scrfile::LoadScreen("A.SCR", header);
  platform::SetTextMode();
  EXPECT_EQ(host_.screen_files(), (std::vector<std::optional<std::string>>{
                                      root + "/A.SCR", root + "/sub/b.scr", none, root + "/A.SCR",
                                      none, root + "/A.SCR", none}));
}

}  // namespace
