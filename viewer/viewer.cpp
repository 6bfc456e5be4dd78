#include "viewer/viewer.h"

#include <string>

#include "platform/bios.h"
#include "platform/errors.h"
#include "platform/video.h"
#include "scrfile/scrfile.h"
#include "sluzby/sluzby.h"
#include "viewer/command_tail.h"
#include "viewer/slide_show.h"
#include "viewer/viewer_font.h"
#include "platform/dos.h"

namespace viewer {
namespace {

void WaitForKey() {
  while (platform::PollKey().empty()) {
  }
}

void ShowOnePicture(const std::string& name) {
  std::string header;
  scrfile::LoadScreen(name, header);
  WaitForKey();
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

  LoadViewerFont();
  std::string drive;
  std::string chooser_directory = sluzby::CurrentDir(drive);
  if (argument != kNoSlideShowSwitch) {
    switch (SlideShow()) {
      case SlideShowEnd::kEndProgram: return;
      case SlideShowEnd::kOpenChooser: break;
      case SlideShowEnd::kNoPictures:
        throw platform::ProgramEnd{1, "no SCR files in " + chooser_directory};
    }
  }
  // The file chooser arrives with the graphic controls; until then Enter ends.
}

}  // namespace viewer
