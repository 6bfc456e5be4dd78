// The planar write path as the hardware does it: map mask, bit mask with
// latches, read map select; and the palette's refusal of colours above 63.
#include "platform/video/vga.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/bios.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/registers.h"
#include "platform/video/text_output.h"
#include "platform/video/vga_ports.h"
#include "platform/video/video.h"
#include "tests/support/machine_fixture.h"

namespace {

using platform::FarPtr;
using scrview_test::MachineTest;

constexpr FarPtr kVideo{0xA000, 100};

class VgaTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    platform::SetGraphicsMode();
  }
  void MapMask(uint8_t mask) {
    platform::OutPort(platform::kSequencerIndexPort, platform::kMapMaskRegister);
    platform::OutPort(platform::kSequencerDataPort, mask);
  }
  void BitMask(uint8_t mask) {
    platform::OutPort(platform::kGraphicsIndexPort, platform::kBitMaskRegister);
    platform::OutPort(platform::kGraphicsDataPort, mask);
  }
  uint8_t ReadPlane(int plane, FarPtr at = kVideo) {
    platform::OutPort(platform::kGraphicsIndexPort, platform::kReadMapSelectRegister);
    platform::OutPort(platform::kGraphicsDataPort, static_cast<uint8_t>(plane));
    return platform::Peek(at);
  }
  // Writes a distinct byte into each plane at `at`.
  void FillPlanes(FarPtr at, const uint8_t (&values)[4]) {
    for (int p = 0; p < 4; ++p) {
      MapMask(static_cast<uint8_t>(1 << p));
      platform::Poke(at, values[p]);
    }
    MapMask(0x0F);
  }
};

TEST_F(VgaTest, MapMaskSelectsThePlanesWritten) {
  FillPlanes(kVideo, {0x11, 0x22, 0x44, 0x88});
  MapMask(0b0101);
  platform::Poke(kVideo, 0xFF);
  EXPECT_EQ(ReadPlane(0), 0xFF);
  EXPECT_EQ(ReadPlane(1), 0x22);
  EXPECT_EQ(ReadPlane(2), 0xFF);
  EXPECT_EQ(ReadPlane(3), 0x88);
}

TEST_F(VgaTest, BitMaskKeepsTheLatchedBits) {
  FillPlanes(kVideo, {0x0F, 0xF0, 0x3C, 0xC3});
  FillPlanes(FarPtr{0xA000, 200}, {0xAA, 0xAA, 0xAA, 0xAA});
  // The read loads the latches from offset 100; the write goes to offset 200.
  platform::Peek(kVideo);
  BitMask(0xF0);
  platform::Poke(FarPtr{0xA000, 200}, 0x00);
  const FarPtr at{0xA000, 200};
  EXPECT_EQ(ReadPlane(0, at), 0x0F);  // high nibble from the processor, low from latch 0x0F
  EXPECT_EQ(ReadPlane(1, at), 0x00);
  EXPECT_EQ(ReadPlane(2, at), 0x0C);
  EXPECT_EQ(ReadPlane(3, at), 0x03);
}

TEST_F(VgaTest, FullBitMaskReplacesWhateverTheLatchesHold) {
  FillPlanes(kVideo, {1, 2, 3, 4});
  platform::Peek(kVideo);
  BitMask(0xFF);
  platform::Poke(kVideo, 0x5A);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(ReadPlane(p), 0x5A) << "plane " << p;
}

TEST_F(VgaTest, PixelAttributeIsTheSumOfThePlaneBits) {
  FillPlanes(FarPtr{0xA000, 0}, {0x80, 0x00, 0x80, 0x00});  // pixel (0,0): planes 0 and 2
  EXPECT_EQ(platform::ReadPixel(0, 0), 5);
  EXPECT_EQ(platform::ReadPixel(1, 0), 0);
}

TEST_F(VgaTest, ModeSetLeavesTheDefaultPaletteAndAClearedScreen) {
  const uint8_t expected[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int a = 0; a < 16; ++a) EXPECT_EQ(platform::VgaOf(*machine_).palette(a), expected[a]) << a;
  EXPECT_EQ(platform::ReadPixel(639, 349), 0);
}

TEST_F(VgaTest, PaletteRefusesColoursAbove63) {
  platform::SetPalette(3, 63);
  EXPECT_EQ(platform::VgaOf(*machine_).palette(3), 63);
  try {
    platform::SetPalette(3, 64);
    FAIL() << "colour 64 was accepted";
  } catch (const platform::RuntimeError& e) {
    EXPECT_STREQ(e.what(), "Illegal function call");
  }
  EXPECT_EQ(platform::VgaOf(*machine_).palette(3), 63);
}

TEST_F(VgaTest, PixelBlockComesBackReplacing) {
  platform::FillRectangle(8, 16, 15, 31, 9);
  const std::string block = platform::SavePixelBlock(8, 20, 15, 21);
  platform::FillRectangle(0, 0, 639, 349, 2);
  platform::RestorePixelBlock(8, 20, block);
  EXPECT_EQ(platform::ReadPixel(8, 20), 9);
  EXPECT_EQ(platform::ReadPixel(15, 21), 9);
  EXPECT_EQ(platform::ReadPixel(8, 22), 2);
}

// Code that writes display memory after a display operation relies on the
// state the operation leaves: bit mask 0xFF and every plane enabled.
TEST_F(VgaTest, DisplayOperationsLeaveFullBitMaskAndAllPlanes) {
  const std::string block = platform::SavePixelBlock(0, 0, 7, 0);
  const struct {
    const char* name;
    std::function<void()> call;
  } operations[] = {
      {"clear screen", [] { platform::ClearScreen(); }},
      {"fill rectangle", [] { platform::FillRectangle(0, 0, 7, 7, 3); }},
      {"read pixel", [] { platform::ReadPixel(5, 5); }},
      {"save pixel block", [] { platform::SavePixelBlock(0, 0, 7, 7); }},
      {"restore pixel block", [&block] { platform::RestorePixelBlock(8, 0, block); }},
      {"print", [] { platform::Print("ab", platform::LineEnd::kNewLine); }},
      {"BIOS scroll",
       [] {
         platform::Registers regs;
         regs.ax = 0x0601;
         regs.dx = 0x0A10;
         platform::Interrupt(0x10, regs);
       }},
  };
  for (const auto& op : operations) {
    MapMask(0x02);
    BitMask(0x0F);
    op.call();
    EXPECT_EQ(platform::VgaOf(*machine_).bit_mask(), 0xFF) << op.name;
    EXPECT_EQ(platform::VgaOf(*machine_).map_mask(), 0x0F) << op.name;
  }
}

}  // namespace
