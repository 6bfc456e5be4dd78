#pragma once
// What the command line asks of the window: its size, full screen, the shape
// of the picture, sound and the renderer. Plain values, shared by the program
// and the window module.
#include <string>

namespace frontend {

enum class Aspect { kFourByThree, kSquarePixels };
enum class Screen { kWindow, kFullscreen };
enum class Sound { kOn, kMuted };
// kAuto: the accelerated renderer unless it turns out to be a software GL,
// which draws slower and is far heavier than SDL's own software renderer.
enum class Renderer { kAuto, kGpu, kSoftware };

struct WindowOptions {
  int scale = 0;  // window size factor; 0: the largest of 1 and 2 that fits the desktop
  Screen screen = Screen::kWindow;
  Aspect aspect = Aspect::kFourByThree;
  Sound sound = Sound::kOn;
  Renderer renderer = Renderer::kAuto;
  std::string program_name = "scrview";  // the window title starts with it
};

}  // namespace frontend
