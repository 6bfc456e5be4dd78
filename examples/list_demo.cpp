// scrview_demo_list: a framed list of composers on the emulated PC. The window
// opens with the growing animation; the user scrolls, jumps and searches in
// the list, and when it ends the chosen position and the key that ended it
// are printed on standard output.
//
//   scrview_demo_list [HOST OPTIONS] [Q]
//
// The host options are those of scrview (--headless, --keys, --screenshot,
// --time, --scale, ...). Without an argument typed letters build a search
// text (F3 finds the next match); with "Q" a letter jumps to the next entry
// that starts with it. Enter picks, Esc leaves.
#include <string>

#include "demo_main.h"
#include "grovl/grovl.h"
#include "platform/kamenicky.h"
#include "platform/video/video.h"

namespace {

constexpr const char* kProgramName = "scrview_demo_list";
constexpr int16_t kEntryWidth = 15;

const char* const kUsage =
    "usage: scrview_demo_list [HOST OPTIONS] [Q]\n"
    "A list of composers in a window: arrows, Home, End, PgUp and PgDn move;\n"
    "letters search (F3: next match), or with Q jump to the next entry that\n"
    "starts with the letter; Enter picks, Esc leaves. The chosen position and\n"
    "the key that ended the list are printed.\n";

const char* const kComposers[] = {
    "Dvořák Antonín",  "Janáček Leoš",    "Smetana Bedřich", "Martinů Bohuslav", "Suk Josef",
    "Fibich Zdeněk",   "Řezníček E. N.",  "Zelenka J. D.",   "Stamic Jan V.",    "Mysliveček J.",
    "Vaňhal Jan K.",   "Novák Vítězslav", "Ostrčil Otakar",  "Hába Alois",       "Eben Petr",
    "Ježek Jaroslav",  "Haas Pavel",      "Krása Hans",      "Klein Gideon",     "Schulhoff Erwin",
    "Ullmann Viktor",  "Husa Karel",      "Fišer Luboš",     "Kopelent Marek",   "Foerster J. B.",
    "Novák Jan",       "Hurník Ilja",     "Kabeláč M.",      "Slavický K.",      "Klusák Jan",
    "Benda František", "Černohorský B.",
};

std::string Fixed(const std::string& text, size_t width) {
  std::string fixed = text.substr(0, width);
  fixed.resize(width, ' ');
  return fixed;
}

// The demo itself, on the booted machine; `report` receives the outcome.
void RunDemo(const std::string& command_tail, std::string& report) {
  platform::SetGraphicsMode();
  platform::ClearScreen();
  platform::FillRectangle(0, 0, 639, 349, 8);  // grey desktop under the window

  std::string entries;
  for (const char* name : kComposers) {
    entries += Fixed(platform::Utf8ToKamenicky(name), kEntryWidth);
  }
  const auto count = static_cast<int16_t>(std::size(kComposers));

  int16_t top = 4, left = 28, bottom = 19, right = 49;
  const int16_t frame_fg = 14, frame_bg = 1;
  std::string frame_options = "es";
  std::string border;
  grovl::DrawFrame(top, left, bottom, right, frame_fg, frame_bg, frame_options, border);
  const std::string title = platform::Utf8ToKamenicky(" Skladatelé ");
  grovl::DrawText(title, grovl::CurrentFont(), frame_fg, frame_bg,
                  static_cast<int16_t>(16 * (top - 1)),
                  static_cast<int16_t>(left + 11 - static_cast<int16_t>(title.size() / 2) - 1));

  const bool jump = command_tail.find_first_of("qQ") != std::string::npos;
  const int16_t list_top = 6, list_left = 32, width = kEntryWidth, row_step = 1, column_step = 0;
  int16_t visible_rows = 12;
  int16_t position = 1;
  std::string colours;  // the default colours
  const std::string options = jump ? "cq" : "cu";
  const std::string exit_keys = "\x1B";
  std::string marks;
  const int16_t chosen =
      grovl::ListSelect(list_top, list_left, count, visible_rows, width, row_step, column_step,
                        entries, position, colours, options, exit_keys, marks);
  const std::string key = grovl::LastKey();
  report = "position " + std::to_string(chosen) + " key " + examples::KeyName(key);
  if (chosen >= 1 && chosen <= count && key == "\r") {
    report += " name " + std::string(kComposers[chosen - 1]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return examples::DemoMain(argc, argv, kProgramName, kUsage, RunDemo);
}
