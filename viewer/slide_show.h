#pragma once
// The slide show over the SCR files of the current directory, and how it ends.

namespace viewer {

enum class SlideShowEnd {
  kOpenChooser,  // Enter: the choose-and-view loop follows, over the last picture
  kEndProgram,   // any other key
  kNoPictures,   // the current directory holds no SCR file
};

// Shows every SCR file of the current directory for half a second after it
// has loaded, over and over, until a key is pressed.
SlideShowEnd SlideShow();

}  // namespace viewer
