// Saving the screen: the header rules, the planes read back, and what an
// existing file keeps.
#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/machine.h"
#include "platform/video/vga.h"
#include "platform/video/video.h"
#include "scr_test_data.h"
#include "scrfile/scrfile.h"
#include "tests/support/machine_fixture.h"

namespace {

using scrview_test::CountingHeader;
using scrview_test::MakeScrFile;

const std::string kDefaultHeader(std::begin(scrfile::kDefaultHeader),
                                 std::end(scrfile::kDefaultHeader));

class SaveScreenTest : public scrview_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    platform::SetGraphicsMode();
    WriteHostFile("SRC.SCR", MakeScrFile(CountingHeader()));
    std::string header;
    scrfile::LoadScreen("SRC.SCR", header);
  }
};

TEST_F(SaveScreenTest, NewFileWithoutPaletteGetsTheDefaultHeader) {
  scrfile::SaveScreen("NEW.SCR", "");
  const std::string file = ReadHostFile("NEW.SCR");
  ASSERT_EQ(file.size(), 112016u);
  EXPECT_EQ(file.substr(0, 16), kDefaultHeader);
  EXPECT_EQ(file.substr(16), MakeScrFile(CountingHeader()).substr(16));
}

TEST_F(SaveScreenTest, DefaultHeaderGivesBrownAndYellow) {
  scrfile::SaveScreen("NEW.SCR", "");
  std::string header;
  scrfile::LoadScreen("NEW.SCR", header);
  EXPECT_EQ(platform::VgaOf(*machine_).palette(6), 20);
  EXPECT_EQ(platform::VgaOf(*machine_).palette(14), 54);
}

TEST_F(SaveScreenTest, RoundTripGivesTheSamePaletteAndScreen) {
  scrfile::SaveScreen("COPY.SCR", CountingHeader());
  EXPECT_EQ(ReadHostFile("COPY.SCR"), ReadHostFile("SRC.SCR"));
}

TEST_F(SaveScreenTest, ExistingFilesKeepWhatThePictureDoesNotCover) {
  struct Row {
    std::string name;
    std::string before;
    std::string palette;
    std::string expected_header;
    size_t expected_length;
  };
  const std::string old_header = "OLDHEADER_123456";
  const std::string longer = MakeScrFile(old_header, 112016) + "TAIL";
  // clang-format off
  const Row rows[] = {
      {"existing SCR, empty palette",       MakeScrFile(old_header), "",                        old_header,       112016},
      {"10 bytes, empty palette",           "0123456789",            "",                        kDefaultHeader,   112016},
      {"longer file keeps its tail",        longer,                  "",                        old_header,       112020},
      {"20-byte palette is cut by plane 0", "",                      CountingHeader() + "WXYZ", CountingHeader(), 112016},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::filesystem::remove(root_ / "OUT.SCR");
    if (!r.before.empty()) WriteHostFile("OUT.SCR", r.before);
    scrfile::SaveScreen("OUT.SCR", r.palette);
    const std::string file = ReadHostFile("OUT.SCR");
    ASSERT_EQ(file.size(), r.expected_length);
    EXPECT_EQ(file.substr(0, 16), r.expected_header);
    EXPECT_EQ(file.substr(16, 112000), MakeScrFile(CountingHeader()).substr(16));
    if (r.expected_length > 112016) {
      EXPECT_EQ(file.substr(112016), "TAIL");
    }
  }
}

TEST_F(SaveScreenTest, LeavesTheReadMapAtPlaneThreeAndTheScreenUntouched) {
  const auto generation = platform::VgaOf(*machine_).generation();
  scrfile::SaveScreen("NEW.SCR", "");
  EXPECT_EQ(platform::VgaOf(*machine_).read_map(), 3);
  EXPECT_EQ(platform::VgaOf(*machine_).generation(), generation);
}

}  // namespace
