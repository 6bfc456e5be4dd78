// scrview_demo_text_frames: frames, a filled box and a scrolled window drawn
// with the adapter's own text on the emulated PC. Every key scrolls the
// window by one line and writes a line about the key into it (Up scrolls it
// down, any other key up); the keys are read straight from the BIOS keyboard
// buffer. Each key is also reported on standard output; Esc ends.
//
//   scrview_demo_text_frames [HOST OPTIONS] [G]
//
// The host options are those of scrview (--headless, --keys, --screenshot,
// --time, --scale, ...). The demo runs in the text mode; with "G" in the
// graphics mode, where the adapter draws the same text in 8 x 14 cells.
#include <cstdio>
#include <iostream>
#include <string>

#include "demo_main.h"
#include "grovl/control_keys.h"
#include "grovl/grovl.h"
#include "platform/kamenicky.h"
#include "platform/video/text_output.h"
#include "platform/video/video.h"
#include "sluzby/sluzby.h"

namespace {

constexpr const char* kProgramName = "scrview_demo_text_frames";

const char* const kUsage =
    "usage: scrview_demo_text_frames [HOST OPTIONS] [G]\n"
    "A double frame with a shadow, a filled box and a window of the adapter's\n"
    "own text; every key scrolls the window by one line (Up down, any other\n"
    "key up) and is printed with its scan and character code; Esc ends.\n"
    "With G the graphics mode instead of the text mode.\n";

// The scrolled window (inside its single-line frame) and its colours.
constexpr float kWindowTop = 6, kWindowLeft = 11, kWindowBottom = 18, kWindowRight = 45;
constexpr float kWindowColour = 0;  // blank lines: background 0
constexpr int16_t kWindowText = 10;

std::string Hex(float byte) {
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(byte));
  return hex;
}

void PrintAt(int16_t row, int16_t column, const std::string& utf8, int16_t foreground,
             int16_t background) {
  platform::SetTextColours(foreground, background);
  platform::SetTextPosition(row, column);
  platform::Print(platform::Utf8ToKamenicky(utf8), platform::LineEnd::kStay);
}

void DrawScreen() {
  std::string options = "u", fill = "\xB0";  // a light shade desktop
  grovl::FillTextBox(1, 1, 24, 80, 7, 1, options, fill);
  std::string help =
      platform::Utf8ToKamenicky(" Klávesa: okno o řádek nahoru   Šipka nahoru: dolů   Esc: konec");
  help.resize(platform::kTextColumns, ' ');  // the whole bottom row
  platform::SetTextColours(0, 7);
  platform::SetTextPosition(platform::kTextRows, 1);
  platform::Print(help, platform::LineEnd::kStay);

  // The main window: a blue inside under a double frame with a shadow.
  options = "u";
  fill = " ";
  grovl::FillTextBox(3, 6, 21, 72, 15, 1, options, fill);
  float top = 3, left = 6, bottom = 21, right = 72;
  options = "s";
  std::string characters;
  grovl::DrawTextFrame(top, left, bottom, right, 15, 1, options, characters);
  PrintAt(3, 32, " Textová okna ", 14, 1);

  // The scrolled window in a single-line frame, cleared to black.
  float frame_top = kWindowTop - 1, frame_left = kWindowLeft - 1;
  float frame_bottom = kWindowBottom + 1, frame_right = kWindowRight + 1;
  options = "j";
  grovl::DrawTextFrame(frame_top, frame_left, frame_bottom, frame_right, 11, 1, options,
                       characters);
  PrintAt(5, 12, " Klávesy ", 11, 1);
  float window_top = kWindowTop, window_left = kWindowLeft, window_bottom = kWindowBottom;
  float window_right = kWindowRight, lines = 0, colour = kWindowColour;
  grovl::ScrollTextWindow(window_top, window_left, window_bottom, window_right, lines, colour);

  // A filled box with its shadow in a darker shade.
  options = "s";
  fill = "\xB2";
  grovl::FillTextBox(6, 51, 11, 67, 8, 0, options, fill);
  options = "u";
  fill = "\xB1";
  grovl::FillTextBox(6, 51, 11, 67, 14, 4, options, fill);
  PrintAt(8, 55, " Výplň ", 14, 4);
  PrintAt(9, 55, " a stín ", 14, 4);
  PrintAt(14, 51, "Okno vlevo se", 7, 1);
  PrintAt(15, 51, "posouvá službou", 7, 1);
  PrintAt(16, 51, "BIOSu, klávesy", 7, 1);
  PrintAt(17, 51, "čte z bufferu.", 7, 1);
}

// Scrolls the window by one line, up or down, and writes the key's line into
// the row it freed.
void ScrollAndWrite(bool down, const std::string& line) {
  float top = kWindowTop, left = kWindowLeft, bottom = kWindowBottom, right = kWindowRight;
  float lines = down ? -1.0f : 1.0f, colour = kWindowColour;
  grovl::ScrollTextWindow(top, left, bottom, right, lines, colour);
  const auto row = static_cast<int16_t>(down ? kWindowTop : kWindowBottom);
  PrintAt(row, static_cast<int16_t>(kWindowLeft + 1), line, kWindowText, 0);
}

void RunDemo(const std::string& command_tail) {
  if (command_tail.find_first_of("gG") != std::string::npos) {
    platform::SetGraphicsMode();
    platform::ClearScreen();
  }
  DrawScreen();
  for (int count = 1;; ++count) {
    float scan = 0, code = 0;
    std::string key;
    sluzby::ReadKeyBuffer(scan, code, key, "W");
    const std::string what = "key " + std::to_string(count) + ": " + examples::KeyName(key) +
                             " (scan " + Hex(scan) + ", code " + Hex(code) + ")";
    if (key == std::string(1, grovl::kEsc)) {
      std::cout << what << ", end" << std::endl;
      return;
    }
    const bool down = key == std::string{'\0', grovl::scan::kUp};
    ScrollAndWrite(down, std::to_string(count) + ". klávesa " + examples::KeyName(key));
    std::cout << what << ", scrolled " << (down ? "down" : "up") << " 1 line" << std::endl;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return examples::DemoMain(argc, argv, kProgramName, kUsage,
                            [](const std::string& command_tail, std::string&) {
                              RunDemo(command_tail);  // reports each key as it comes
                            });
}
