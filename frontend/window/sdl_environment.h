#pragma once
// What SDL is told before it starts, so that it does only what a window needs:
// no display library that cannot connect gets to print its complaint, and no
// session bus is launched only to be asked about screen savers.

namespace frontend {

// Call before SDL's video starts. Leaves whatever the user set alone.
void PrepareSdlEnvironment();

}  // namespace frontend
