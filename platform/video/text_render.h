#pragma once
// The text mode's screen: the 80 x 25 cells of B800 drawn with the adapter's
// 8 x 16 font, in the palette's colours.
#include "platform/video/screen_image.h"

namespace platform {

void RenderTextScreen(Machine& machine, ScreenImage& image);

}  // namespace platform
