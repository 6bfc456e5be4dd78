#include "slide_show.h"

#include "delay.h"
#include "picture_title.h"
#include "platform/bios.h"
#include "scrfile/scrfile.h"
#include "sluzby/sluzby.h"

namespace viewer {
namespace {

constexpr float kSecondsPerPicture = 0.5f;
constexpr char kEnter = 13;

}  // namespace

SlideShowEnd SlideShow() {
  std::string path = ".";
  std::string mask = "*.scr";
  const std::string list = sluzby::DirList(path, mask);
  const sluzby::DirListView entries(list);
  // Without any file entry there is nothing to show; the chooser opens instead.
  if (entries.first_file() == entries.count()) return SlideShowEnd::kNoPictures;

  std::string key;
  std::string header;
  while (key.empty()) {
    for (size_t i = entries.first_file(); i < entries.count(); ++i) {
      const std::string name(entries.name(i));
      scrfile::LoadScreen(name, header);
      ShowPictureName(name);
      Delay(kSecondsPerPicture);
      key = platform::PollKey();
      if (!key.empty()) break;
    }
  }
  return key == std::string(1, kEnter) ? SlideShowEnd::kOpenChooser : SlideShowEnd::kEndProgram;
}

}  // namespace viewer
