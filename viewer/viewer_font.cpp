#include "viewer/viewer_font.h"

#include "grovl/grovl.h"
#include "platform/dos.h"
#include "sluzby/sluzby.h"

namespace viewer {

void LoadViewerFont() {
  constexpr int kFontBytes = 4096;
  const std::string name = "kamenic.fon";
  if (!sluzby::FileExists(name)) return;  // the built-in font stays
  constexpr int16_t kFontFile = 1;  // no other file is open now
  platform::OpenForRead(name, kFontFile);
  grovl::CurrentFont() = platform::ReadBytes(kFontFile, kFontBytes);
  platform::Close(kFontFile);
}

}  // namespace viewer
