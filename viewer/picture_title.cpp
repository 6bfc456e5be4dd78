#include "picture_title.h"

#include "platform/bios.h"
#include "sluzby/trailing_blanks.h"

namespace viewer {

void ShowPictureName(const std::string& path) {
  const size_t cut = path.find_last_of("\\:");
  platform::SetTitle(
      sluzby::TrimTrailingBlanks(cut == std::string::npos ? path : path.substr(cut + 1)));
}

}  // namespace viewer
