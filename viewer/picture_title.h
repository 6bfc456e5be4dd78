#pragma once
// The name of the picture on show, for the host's title.
#include <string>

namespace viewer {

// Tells the host the name of the picture on show: the last part of the DOS
// path `path`, without the blanks that pad list entries.
void ShowPictureName(const std::string& path);

}  // namespace viewer
