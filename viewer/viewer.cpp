#include "viewer.h"

#include <string>

#include "command_tail.h"
#include "grovl/choose_file.h"
#include "grovl/grovl.h"
#include "picked_directory.h"
#include "picture_title.h"
#include "platform/bios.h"
#include "platform/dos/dos.h"
#include "platform/video/video.h"
#include "scrfile/scrfile.h"
#include "slide_show.h"
#include "sluzby/sluzby.h"

namespace viewer {
namespace {

const std::string kCtrlEnter = "\n";

void WaitForKey() {
  while (platform::PollKey().empty()) {
  }
}

void ShowOnePicture(const std::string& name) {
  std::string header;
  scrfile::LoadScreen(name, header);
  ShowPictureName(name);
  WaitForKey();
}

// Chooser, picture, key, and the chooser again, until it is left with Esc.
// The chooser is drawn over the picture just seen, in its palette. A
// directory picked with Ctrl+Enter opens in the chooser: no key ends the
// viewer with an error.
void ChooseAndView(std::string& chooser_directory) {
  for (;;) {
    std::string mask = "*.scr";
    int16_t window_row = 5;
    int16_t window_column = 15;
    std::string style = "u";
    const std::string title = " Vyber soubor SCR ";
    const std::string picked =
        grovl::ChooseFile(chooser_directory, mask, window_row, window_column, style, title);
    if (picked.empty()) return;
    if (grovl::LastKey() == kCtrlEnter) {
      if (auto directory = PickedDirectory(picked)) {
        chooser_directory = *directory;
        continue;
      }
    }
    ShowOnePicture(picked);
  }
}

}  // namespace

void Run() {
  platform::SetGraphicsMode();
  platform::ClearScreen();
  const std::string argument = NormaliseCommandTail(platform::CommandTail());
  if (!argument.empty() && argument != kNoSlideShowSwitch) {
    ShowOnePicture(argument);
    return;
  }

  grovl::LoadViewerFont();
  std::string current_drive;
  std::string chooser_directory = sluzby::CurrentDir(current_drive);
  // A directory without pictures opens the chooser at once.
  if (argument != kNoSlideShowSwitch && SlideShow() == SlideShowEnd::kEndProgram) return;
  ChooseAndView(chooser_directory);
}

}  // namespace viewer
