#pragma once

namespace viewer {

// Reads "kamenic.fon" from the current directory into the shared font when
// it is there; otherwise the shared font is the built-in copy.
void LoadViewerFont();

}  // namespace viewer
