#pragma once
// scrview, the viewer: one picture, the slide show, or the file chooser,
// chosen by the DOS command tail.

namespace viewer {

// The main program, run on the booted machine. Returns on a regular end
// (status 0); errors and forced ends arrive as platform exceptions.
void Run();

}  // namespace viewer
