#include "grovl/draw_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "grovl/grovl.h"
#include "growing_frames.h"
#include "platform/machine.h"
#include "platform/video/video.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/screen_reader.h"

namespace {

using grovl::FrameBox;

constexpr int kScreen = 6;  // a colour no frame uses, so cells left alone show
constexpr int16_t kFg = 14;
constexpr int16_t kBg = 1;

const std::string kDouble = "\xC9\xCD\xBB\xBA\xBC\xC8";
const std::string kSingle = "\xDA\xC4\xBF\xB3\xD9\xC0";

class DrawFrameTest : public scrview_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    platform::SetGraphicsMode();
    platform::FillRectangle(0, 0, 639, 349, kScreen);
    host_.set_poll_limit(100000);
  }

  // Draws and returns the box as written back.
  FrameBox Draw(FrameBox box, std::string options, std::string characters = "") {
    grovl::DrawFrame(box.top, box.left, box.bottom, box.right, kFg, kBg, options, characters);
    last_options_ = options;
    last_characters_ = characters;
    return box;
  }

  // The window of `box` drawn with border characters in `b` (the six in order).
  testing::AssertionResult ShowsWindow(const FrameBox& box, const std::string& b) const {
    const auto w = static_cast<size_t>(box.right - box.left - 1);
    auto line = [&](int row, const std::string& text) {
      return reader_.ShowsText(row, box.left, text, kFg, kBg);
    };
    if (auto r = line(box.top, b[0] + std::string(w, b[1]) + b[2]); !r) return r;
    for (int row = box.top + 1; row < box.bottom; ++row) {
      if (auto r = line(row, b[3] + std::string(w, ' ') + b[3]); !r) return r;
    }
    return line(box.bottom, b[5] + std::string(w, b[1]) + b[4]);
  }

  testing::AssertionResult Untouched(int row, int column, int count) const {
    return reader_.ShowsText(row, column, std::string(static_cast<size_t>(count), ' '), kScreen,
                             kScreen);
  }

  uint32_t Ticks() { return machine_->Ticks(); }

  scrview_test::ScreenReader reader_;
  std::string last_options_;
  std::string last_characters_;
};

TEST_F(DrawFrameTest, CorrectsTheBoxAndWritesItBack) {
  struct Case {
    FrameBox given, corrected;
  };
  const Case cases[] = {
      {{3, 5, 8, 20}, {3, 5, 8, 20}}, {{3, 5, 3, 20}, {3, 5, 4, 20}},
      {{3, 5, 1, 20}, {3, 5, 4, 20}}, {{3, 5, 8, 5}, {3, 5, 8, 6}},
      {{3, 5, 2, -7}, {3, 5, 4, 6}},  {{3, 5, 8, 6}, {3, 5, 8, 6}},  // corners only
  };
  for (const Case& c : cases) {
    platform::FillRectangle(0, 0, 639, 349, kScreen);
    const FrameBox got = Draw(c.given, "");
    SCOPED_TRACE(testing::Message() << "given " << c.given.top << "," << c.given.left << ","
                                    << c.given.bottom << "," << c.given.right);
    EXPECT_EQ(got, c.corrected);
    EXPECT_TRUE(ShowsWindow(c.corrected, kDouble));
    EXPECT_TRUE(Untouched(c.corrected.bottom + 1, c.corrected.left, 3));  // no shadow
  }
}

TEST_F(DrawFrameTest, BorderFromTheOptions) {
  struct Case {
    const char* options;
    std::string characters, border, characters_after;
  };
  const Case cases[] = {
      {"", "abcdef", kDouble, "abcdef"},
      {"j", "abcdef", kSingle, "abcdef"},
      {"uj", "abcdefgh", "abcdef", "abcdefgh"},  // "u" wins; beyond the sixth ignored
      {"xyz", "", kDouble, ""},                  // other letters ignored
      {"u", "ab", "ab    ", "ab    "},
      {"U", "", "      ", "      "},  // an empty set: a filled rectangle of blanks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "options \"" << c.options << "\"");
    const FrameBox box = Draw({4, 10, 7, 16}, c.options, c.characters);
    EXPECT_TRUE(ShowsWindow(box, c.border));
    EXPECT_EQ(last_characters_, c.characters_after);
  }
}

TEST_F(DrawFrameTest, ShadowOnlyWithN) {
  Draw({4, 10, 7, 16}, "n");
  for (int row = 3; row <= 9; ++row) EXPECT_TRUE(Untouched(row, 8, 12)) << "row " << row;

  Draw({4, 10, 7, 16}, "ns");
  EXPECT_TRUE(Untouched(4, 10, 9));  // no border, no fill, no shadow beside the top row
  for (int row = 5; row <= 7; ++row) {
    EXPECT_TRUE(Untouched(row, 10, 7)) << "row " << row;
    EXPECT_TRUE(reader_.ShowsText(row, 17, "  ", 0, 0)) << "row " << row;
    EXPECT_TRUE(Untouched(row, 19, 1)) << "row " << row;
  }
  EXPECT_TRUE(Untouched(8, 11, 1));
  EXPECT_TRUE(reader_.ShowsText(8, 12, std::string(7, ' '), 0, 0));  // ends at right + 2
  EXPECT_TRUE(Untouched(8, 19, 1));
}

TEST_F(DrawFrameTest, UpperCaseOptionsAreLowerCasedInPlace) {
  const uint32_t before = Ticks();
  const FrameBox box = Draw({2, 3, 13, 26}, "SE");
  EXPECT_EQ(last_options_, "se");
  EXPECT_EQ(box, (FrameBox{2, 3, 13, 26}));
  EXPECT_TRUE(ShowsWindow(box, kDouble));
  EXPECT_TRUE(reader_.ShowsText(14, 5, std::string(24, ' '), 0, 0));  // the shadow
  EXPECT_GT(Ticks() - before, 1u);                                    // the animation ran
}

// Each intermediate frame of the animation waits one clock tick, so the ticks
// that pass are the frames drawn.
TEST_F(DrawFrameTest, AnimationFramesOneTickEach) {
  struct Case {
    FrameBox box;
    uint32_t frames;
    const char* what;
  };
  const Case cases[] = {
      {{1, 1, 12, 24}, 2, "the chooser's window at column 1, columns lead"},
      {{1, 2, 12, 25}, 3, "the chooser's window at column 2"},
      {{5, 10, 6, 12}, 0, "W = 2, columns lead"},
      {{5, 10, 7, 12}, 0, "H = W = 2"},
      {{5, 10, 7, 11}, 0, "H = 2, rows lead"},
      {{1, 10, 21, 12}, 5, "21 x 3: rows lead, first frames narrower than their corners"},
      {{2, 30, 20, 50}, 2, "H = 18, W = 20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::FillRectangle(0, 0, 639, 349, kScreen);
    EXPECT_EQ(grovl::GrowingFrames(c.box).size(), c.frames);
    const uint32_t before = Ticks();
    const FrameBox box = Draw(c.box, "e");
    EXPECT_EQ(Ticks() - before, c.frames);
    EXPECT_EQ(box, c.box);
    // The final frame covers every intermediate one.
    EXPECT_TRUE(ShowsWindow(c.box, kDouble));
    EXPECT_TRUE(Untouched(c.box.top, c.box.right + 1, 1));
  }
}

TEST_F(DrawFrameTest, IntermediateFramesGrowFromTheCentre) {
  // 21 x 3: the two first frames come out with right = left and are drawn as
  // their two corners.
  const std::vector<FrameBox> narrow = grovl::GrowingFrames({1, 10, 21, 12});
  ASSERT_EQ(narrow.size(), 5u);
  EXPECT_EQ(narrow[0], (FrameBox{9, 11, 13, 11}));
  EXPECT_EQ(narrow[1], (FrameBox{7, 11, 15, 11}));
  EXPECT_EQ(narrow[2], (FrameBox{5, 10, 17, 12}));
  EXPECT_EQ(narrow[4], (FrameBox{1, 10, 21, 12}));

  // The chooser's window: columns lead, five columns a step.
  const std::vector<FrameBox> wide = grovl::GrowingFrames({1, 2, 12, 25});
  ASSERT_EQ(wide.size(), 3u);
  EXPECT_EQ(wide[0], (FrameBox{6, 12, 7, 15}));
  EXPECT_EQ(wide[1], (FrameBox{3, 7, 10, 20}));
  EXPECT_EQ(wide[2], (FrameBox{1, 2, 12, 25}));
}

TEST_F(DrawFrameTest, ShowsAnIntermediateFrameWhileTheClockWaits) {
  // The first frame of the 21 x 3 window (right = left) is on the screen
  // before the final one is drawn: stop the animation at its first wait.
  host_.set_poll_limit(0);
  FrameBox box{1, 10, 21, 12};
  std::string options = "e", characters;
  try {
    grovl::DrawFrame(box.top, box.left, box.bottom, box.right, kFg, kBg, options, characters);
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(box, (FrameBox{9, 11, 13, 11}));  // the variables follow the animation
  EXPECT_TRUE(reader_.ShowsText(9, 11, "\xC9\xBB", kFg, kBg));
  EXPECT_TRUE(reader_.ShowsText(10, 11, "\xBA\xBA", kFg, kBg));
  EXPECT_TRUE(reader_.ShowsText(13, 11, "\xC8\xBC", kFg, kBg));
  EXPECT_TRUE(Untouched(1, 10, 3));
}

}  // namespace
