// Any bytes as a font and a text: DrawText reads nothing outside the font
// string and writes nothing outside display memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "grovl/grovl.h"
#include "platform/machine.h"
#include "platform/still_host.h"
#include "platform/video/video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static platform::StillHost host;
  platform::Boot(host, platform::MachineConfig{});
  platform::SetGraphicsMode();
  const int16_t foreground = data[0], background = data[1];
  const int16_t row = static_cast<int16_t>(data[2] * 2), column = data[3];
  const std::string rest(reinterpret_cast<const char*>(data + 4), size - 4);
  const std::string text = rest.substr(0, rest.size() / 8);
  const std::string font = rest.substr(rest.size() / 8);
  grovl::DrawText(text, font, foreground, background, row, column);
  platform::ShutdownMachine();
  return 0;
}
