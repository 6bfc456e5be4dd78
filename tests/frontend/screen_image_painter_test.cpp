/*
 * Checks that repainting only the changed parts of a window leaves the same pixels as painting it
 * afresh. ChangedRects is tested by itself on pairs of images, then ScreenImagePainter through
 * Window, which holds the pixels and the place of the image in them. The painter remembers its
 * last paint, so a test of partial painting has to use one painter and one Window for both paints.
 * PaintedInFull supplies the reference picture from a painter with no past.
 */
#include "screen_image_painter.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "screen_image_changes.h"

namespace frontend {

// Stands outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup
// and prints rectangles readably.
std::ostream& operator<<(std::ostream& out, const PixelRect& r) {
  return out << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

constexpr uint32_t kYellow = 0xFFFF55;

// A picture with no two neighbours alike, so that every soft edge shows.
platform::ScreenImage NoisyImage(int height) {
  platform::ScreenImage image;
  image.width = 640;
  image.height = height;
  // The product wraps modulo 2^32 and keeps its low 24 bits; i = 1 gives 0x3779B1. As the
  // multiplier is odd, no two values of i below 2^24 give the same colour, so the pixels of one
  // image all differ.
  for (int i = 0; i < 640 * height; ++i) {
    image.pixels.push_back(static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF);
  }
  return image;
}

// Does not clip: the rectangle must lie inside the image, whose rows are 640 pixels long.
void Fill(platform::ScreenImage& image, const PixelRect& r, uint32_t colour) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) image.pixels[static_cast<size_t>(y * 640 + x)] = colour;
  }
}

using Change = std::function<void(platform::ScreenImage&)>;

// The closure copies the rectangles, because it runs long after the braced list in the table row
// is gone.
Change Filled(const std::vector<PixelRect>& rects) {
  return [rects](platform::ScreenImage& image) {
    for (const PixelRect& r : rects) Fill(image, r, kYellow);
  };
}

// The pixels start as 0xDEAD, so a spot that no paint reached differs from the reference. Rows
// follow each other without padding, hence the width as the stride in Paint.
struct Window {
  int width = 0, height = 0;
  PixelRect shown;
  std::vector<uint32_t> pixels;

  Window(int w, int h, PixelRect shown_rect)
      : width(w), height(h), shown(shown_rect), pixels(static_cast<size_t>(w * h), 0xDEAD) {}
  std::vector<PixelRect> Paint(ScreenImagePainter& painter, const platform::ScreenImage& image,
                               Repaint repaint = Repaint::kChanges) {
    return painter.Paint(image, shown,
                         WindowPixels{pixels.data(), width, height, static_cast<size_t>(width)},
                         repaint);
  }
};

// What the window must show: the image scaled in full into a black window.
std::vector<uint32_t> PaintedInFull(const platform::ScreenImage& image, int w, int h,
                                    PixelRect shown) {
  Window window(w, h, shown);
  // A new painter has no earlier image to compare with, so it paints everything even under
  // Repaint::kChanges.
  ScreenImagePainter painter;
  window.Paint(painter, image);
  return window.pixels;
}

TEST(ChangedRectsTest, CoverEachBandOfChangedRowsAsNarrowlyAsItsChanges) {
  struct Row {
    std::string change;
    Change apply;
    std::vector<PixelRect> rects;
  };
  // Bands merge across up to 15 unchanged rows: changes in rows 10 and 26 give one rectangle 17
  // high, those in rows 10 and 27 give two. Within a band the columns span from the first change
  // to the last, so cells at 8 and 600 give a width of 608 - 8 = 600.
  const std::vector<Row> rows = {
      {"nothing", [](platform::ScreenImage&) {}, {}},
      {"one pixel", Filled({{10, 20, 1, 1}}), {{10, 20, 1, 1}}},
      {"a cursor in a cell", Filled({{96, 126, 8, 2}}), {{96, 126, 8, 2}}},
      {"two cells of one text line",
       Filled({{8, 14, 8, 14}, {600, 14, 8, 14}}),
       {{8, 14, 600, 14}}},
      {"rows 15 apart", Filled({{0, 10, 4, 1}, {0, 26, 4, 1}}), {{0, 10, 4, 17}}},
      {"rows 16 apart", Filled({{0, 10, 4, 1}, {0, 27, 4, 1}}), {{0, 10, 4, 1}, {0, 27, 4, 1}}},
      {"the first and the last pixel",
       Filled({{0, 0, 1, 1}, {639, 349, 1, 1}}),
       {{0, 0, 1, 1}, {639, 349, 1, 1}}},
      {"a new picture",
       [](platform::ScreenImage& f) {
         // The noise starts with a 0 as well, so the top left pixel does not change; its
         // neighbours do, and the rectangle still begins at 0, 0.
         f = NoisyImage(350), Fill(f, {0, 0, 640, 350}, 0);
       },
       {{0, 0, 640, 350}}},
      {"the text mode", [](platform::ScreenImage& f) { f = NoisyImage(400); }, {{0, 0, 640, 400}}},
  };
  const platform::ScreenImage before = NoisyImage(350);
  for (const Row& row : rows) {
    platform::ScreenImage after = before;
    row.apply(after);
    EXPECT_EQ(ChangedRects(before, after), row.rects) << row.change;
  }
}

TEST(ScreenImagePainterTest, SendsOnlyWhatChangedAndAlwaysShowsTheWholeImage) {
  struct Row {
    std::string change;
    int window_w, window_h;
    PixelRect shown;
    Change apply;
    std::vector<PixelRect> sent;
  };
  const PixelRect twice{0, 0, 1280, 700};
  const PixelRect four_by_three{0, 32, 1280, 960};  // black bars above and below
  // Expected rectangles are the scaled edges rounded outwards. Image row 20 at 960/350 covers
  // 54.86 to 57.6, plus the bar of 32 makes 86.86 to 89.6: window rows 86 to 89. The last pixel at
  // 1024/640 covers columns 1022.4 to 1024, which from 171 on are 1193 and 1194. A change of image
  // height sends the whole window, bars included.
  const std::vector<Row> rows = {
      {"nothing, twice the size", 1280, 700, twice, [](platform::ScreenImage&) {}, {}},
      {"one pixel, twice the size", 1280, 700, twice, Filled({{10, 20, 1, 1}}), {{20, 40, 2, 2}}},
      // Rows 350 -> 960 soften: the rows beside the change mix it in.
      {"one pixel, 4:3 with bars",
       1280,
       1024,
       four_by_three,
       Filled({{10, 20, 1, 1}}),
       {{20, 86, 2, 4}}},
      {"a cursor, 4:3 with bars",
       1280,
       1024,
       four_by_three,
       Filled({{96, 126, 8, 2}}),
       {{192, 377, 16, 7}}},
      {"two text lines far apart",
       1280,
       700,
       twice,
       Filled({{0, 0, 640, 14}, {0, 336, 640, 14}}),
       {{0, 0, 1280, 28}, {0, 672, 1280, 28}}},
      {"the last pixel, odd size",
       1366,
       768,
       {171, 0, 1024, 768},
       Filled({{639, 349, 1, 1}}),
       {{1193, 765, 2, 3}}},
      {"the text mode",
       1280,
       1024,
       four_by_three,
       [](platform::ScreenImage& f) { f = NoisyImage(400); },
       {{0, 0, 1280, 1024}}},
  };
  const platform::ScreenImage before = NoisyImage(350);
  for (const Row& row : rows) {
    Window window(row.window_w, row.window_h, row.shown);
    ScreenImagePainter painter;
    EXPECT_EQ(window.Paint(painter, before),
              (std::vector<PixelRect>{{0, 0, row.window_w, row.window_h}}))
        << row.change << ": the first paint";
    // Painting into the same window matters: whatever the second paint does not send has to be
    // right from the first.
    platform::ScreenImage after = before;
    row.apply(after);
    EXPECT_EQ(window.Paint(painter, after), row.sent) << row.change;
    // Compared inside EXPECT_TRUE so that a failure does not print the contents of two pixel
    // vectors.
    EXPECT_TRUE(window.pixels == PaintedInFull(after, row.window_w, row.window_h, row.shown))
        << row.change << ": the window differs from the image painted in full";
  }
}

TEST(ScreenImagePainterTest, ABlinkingCursorLeavesExactlyTheImageAfterEveryPhase) {
  const PixelRect shown{0, 32, 1280, 960};
  Window window(1280, 1024, shown);
  ScreenImagePainter painter;
  const platform::ScreenImage off = NoisyImage(350);
  platform::ScreenImage on = off;
  Fill(on, {200, 126, 8, 2}, kYellow);
  // Starts with the cursor off, so that phase 0, which turns it on, is already a change.
  window.Paint(painter, off);
  for (int phase = 0; phase < 4; ++phase) {
    const platform::ScreenImage& image = phase % 2 == 0 ? on : off;
    EXPECT_EQ(window.Paint(painter, image).size(), 1u) << "phase " << phase;
    // The cursor's softened edges mix in neighbouring rows, so each phase must compute them anew
    // from the image; blending onto the old window pixels would drift.
    EXPECT_TRUE(window.pixels == PaintedInFull(image, 1280, 1024, shown)) << "phase " << phase;
  }
}

TEST(ScreenImagePainterTest, PaintsTheWholeWindowWhenItsPixelsMayBeLost) {
  struct Row {
    std::string why;
    int window_w, window_h;
    PixelRect shown;
    Repaint repaint;
  };
  // One reason per row: the first keeps size and place and relies on Repaint::kAll, the second
  // alters the window's size, the third only the rectangle shown.
  const std::vector<Row> rows = {
      {"uncovered", 1280, 700, {0, 0, 1280, 700}, Repaint::kAll},
      {"resized", 1000, 700, {100, 0, 800, 700}, Repaint::kChanges},
      {"another place in the window", 1280, 700, {10, 0, 1260, 700}, Repaint::kChanges},
  };
  const platform::ScreenImage image = NoisyImage(350);
  for (const Row& row : rows) {
    ScreenImagePainter painter;
    Window first(1280, 700, {0, 0, 1280, 700});
    first.Paint(painter, image);
    // The image is the one already painted, so a painter that looked at image changes alone would
    // send nothing and leave 0xDEAD behind.
    Window window(row.window_w, row.window_h, row.shown);  // its pixels garbage
    EXPECT_EQ(window.Paint(painter, image, row.repaint),
              (std::vector<PixelRect>{{0, 0, row.window_w, row.window_h}}))
        << row.why;
    EXPECT_TRUE(window.pixels == PaintedInFull(image, row.window_w, row.window_h, row.shown))
        << row.why;
  }
}

}  // namespace
}  // namespace frontend
