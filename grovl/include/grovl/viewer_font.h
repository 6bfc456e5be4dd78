#pragma once
// The viewer's font: "kamenic.fon" of the current directory when there is
// one, else the same font compiled into the program.
#include <string>

namespace grovl {

inline constexpr const char* kViewerFontFile = "kamenic.fon";

// Reads up to 4096 bytes of "kamenic.fon" of the current directory into
// CurrentFont(); without that file CurrentFont() becomes the built-in font.
void LoadViewerFont();

}  // namespace grovl
