// Draws the sample pictures on the emulated screen and writes them with
// SaveScreen: a test card of all 16 attributes, a pattern drawn through the
// adapter's map mask and bit mask, and a picture in a palette of its own.
// It also draws the program's icon, one size at a time, in the default
// palette with one screen pixel per icon pixel.
//
//   scrview_make_samples DIR                   writes TESTCARD.SCR, PATTERN.SCR, SHADES.SCR into
//   DIR scrview_make_samples --icon SIZE OUT.png   writes the SIZE x SIZE icon (SIZE 16 to 350)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "convert/png_encoder.h"
#include "ega/colours.h"
#include "ega/planes.h"
#include "ega/scr_layout.h"
#include "platform/bios.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/still_host.h"
#include "platform/video/vga.h"
#include "platform/video/vga_ports.h"
#include "platform/video/video.h"
#include "scrfile/scrfile.h"

namespace {

void SelectPlanes(uint8_t mask) {
  platform::OutPort(platform::kSequencerIndexPort, platform::kMapMaskRegister);
  platform::OutPort(platform::kSequencerDataPort, mask);
}

void SelectBits(uint8_t mask) {
  platform::OutPort(platform::kGraphicsIndexPort, platform::kBitMaskRegister);
  platform::OutPort(platform::kGraphicsDataPort, mask);
}

// Sets pixel (x, y) to `attribute` the way a program does it in write mode 0:
// latch the byte, narrow the bit mask to the pixel, write each plane's bit.
void PlotThroughAdapter(int x, int y, int attribute) {
  const platform::FarPtr at{0xA000, static_cast<uint16_t>(y * 80 + x / 8)};
  SelectBits(static_cast<uint8_t>(0x80 >> (x & 7)));
  platform::Peek(at);  // loads the latches
  SelectPlanes(0x0F);
  platform::Poke(at, 0x00);
  platform::Peek(at);
  SelectPlanes(static_cast<uint8_t>(attribute & 15));
  platform::Poke(at, 0xFF);
  SelectPlanes(0x0F);
  SelectBits(0xFF);
}

void DrawTestCard() {
  platform::SetGraphicsMode();
  platform::ClearScreen();
  // Sixteen bars, one per attribute, with a white frame and a grid over them.
  for (int a = 0; a < 16; ++a) {
    const auto x = static_cast<int16_t>(a * 40);
    platform::FillRectangle(x, 40, static_cast<int16_t>(x + 39), 309, static_cast<int16_t>(a));
  }
  for (int16_t x = 0; x < 640; x += 40) platform::FillRectangle(x, 0, x, 39, 15);
  for (int16_t y = 310; y < 350; y += 8) platform::FillRectangle(0, y, 639, y, 7);
  platform::FillRectangle(0, 0, 639, 0, 15);
  platform::FillRectangle(0, 349, 639, 349, 15);
  platform::FillRectangle(0, 0, 0, 349, 15);
  platform::FillRectangle(639, 0, 639, 349, 15);
  // A circle that looks round only at the 4:3 aspect of the screen.
  for (int step = 0; step < 3600; ++step) {
    const double t = step * M_PI / 1800.0;
    const int x = 320 + static_cast<int>(std::lround(150 * std::cos(t)));
    const int y = 175 + static_cast<int>(std::lround(150 * 350.0 / 480.0 * std::sin(t)));
    PlotThroughAdapter(x, y, 15);
  }
}

// Sets the palette and the header that stores it (attribute a at header
// offset a with bits 1 and 2 exchanged).
void SetPaletteAndHeader(const uint8_t (&colours)[16], std::string& header) {
  header.assign(16, '\0');
  for (int a = 0; a < 16; ++a) {
    platform::SetPalette(static_cast<int16_t>(a), colours[a]);
    header[ega::HeaderAttribute(a)] = static_cast<char>(colours[a]);
  }
}

void DrawPattern(std::string& header) {
  platform::SetGraphicsMode();
  platform::ClearScreen();
  const uint8_t rainbow[16] = {0, 36, 52, 54, 18, 27, 9, 45, 4, 20, 2, 3, 1, 5, 56, 63};
  SetPaletteAndHeader(rainbow, header);
  // Rings around the centre, round at the screen's 4:3 aspect, in 15 colours.
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      const double dx = x - 320.0, dy = (y - 175.0) * 480.0 / 350.0;
      const int ring = static_cast<int>(std::sqrt(dx * dx + dy * dy) / 12.0);
      PlotThroughAdapter(x, y, ring % 15 + 1);
    }
  }
}

void DrawShades(std::string& header) {
  platform::SetGraphicsMode();
  platform::ClearScreen();
  // Sixteen steps from black through blue to white.
  const uint8_t ramp[16] = {0, 8, 1, 9, 25, 11, 27, 59, 57, 3, 19, 51, 55, 62, 39, 63};
  SetPaletteAndHeader(ramp, header);
  for (int16_t y = 0; y < 350; ++y) {
    platform::FillRectangle(0, y, 639, y, static_cast<int16_t>(y * 16 / 350));
  }
  for (int16_t x = 0; x < 640; x += 80) {
    platform::FillRectangle(x, 0, static_cast<int16_t>(x + 39), 349,
                            static_cast<int16_t>(15 - x / 40));
  }
}

// The icon's colour at (x, y) of a `size` x `size` square: a monitor of grey
// plastic whose screen shows a blue sky, a sun and green hills, over a strip
// of the sixteen colours of the palette.
int IconColour(int x, int y, int size) {
  const int unit = std::max(1, size / 16);
  const int edge = std::max(1, size / 32);
  if (x < edge || y < edge || x >= size - edge || y >= size - edge) return 8;
  const int screen_bottom = size * 11 / 16;
  const int strip_top = screen_bottom + unit, strip_bottom = size - 2 * unit;
  const bool inside_x = x >= unit && x < size - unit;
  if (inside_x && y >= unit && y < screen_bottom) {
    const double fx = static_cast<double>(x) / size, fy = static_cast<double>(y) / size;
    const double far_hill = 0.52 - 0.07 * std::sin(fx * 7.0 + 0.6);
    const double near_hill = 0.60 - 0.06 * std::cos(fx * 5.0 - 1.4);
    if (fy >= near_hill) return 2;
    if (fy >= far_hill) return 10;
    const double sun_dx = fx - 0.68, sun_dy = fy - 0.26;
    if (sun_dx * sun_dx + sun_dy * sun_dy < 0.011) return 14;
    return fy < 0.2 ? 1 : 9;
  }
  if (inside_x && y >= strip_top && y < strip_bottom) {
    return (x - unit) * 16 / (size - 2 * unit);
  }
  return 7;
}

void DrawIcon(int size) {
  platform::SetGraphicsMode();
  platform::ClearScreen();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const auto at_x = static_cast<int16_t>(x), at_y = static_cast<int16_t>(y);
      platform::FillRectangle(at_x, at_y, at_x, at_y, static_cast<int16_t>(IconColour(x, y, size)));
    }
  }
}

// The top left `size` x `size` pixels of the screen as a palette PNG file.
void WriteIcon(int size, const std::filesystem::path& file) {
  const platform::Vga& vga = platform::VgaOf(platform::TheMachine());
  convert::IndexedImage screen{ega::kScreenWidth, ega::kScreenHeight, {}, {}};
  for (int a = 0; a < 16; ++a) screen.palette[a] = ega::EgaColourToRgb(vga.palette(a));
  screen.pixels.resize(static_cast<size_t>(screen.width) * screen.height);
  ega::PlanesToIndices({vga.plane(0), platform::Vga::kPlaneBytes}, screen.pixels.size(),
                       screen.pixels.data());
  convert::IndexedImage icon{size, size, screen.palette, {}};
  for (int y = 0; y < size; ++y) {
    const auto row = screen.pixels.begin() + static_cast<std::ptrdiff_t>(y) * screen.width;
    icon.pixels.insert(icon.pixels.end(), row, row + size);
  }
  convert::WritePng(icon, file);
}

int MakeIcon(const std::string& size_text, const std::filesystem::path& file) {
  const int size = std::atoi(size_text.c_str());
  if (size < 16 || size > 350) {
    std::fprintf(stderr, "scrview_make_samples: icon size %s is not 16 to 350\n",
                 size_text.c_str());
    return 2;
  }
  platform::StillHost host;
  platform::MachineConfig config;
  platform::Boot(host, config);
  int status = 0;
  try {
    DrawIcon(size);
    WriteIcon(size, file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scrview_make_samples: %s\n", e.what());
    status = 1;
  }
  platform::ShutdownMachine();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--icon") return MakeIcon(argv[2], argv[3]);
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::fprintf(stderr,
                 "usage: scrview_make_samples DIR\n"
                 "       scrview_make_samples --icon SIZE OUT.png\n");
    return argc == 2 ? 0 : 2;
  }
  const std::filesystem::path dir = std::filesystem::absolute(argv[1]);
  std::filesystem::create_directories(dir);
  platform::StillHost host;
  platform::MachineConfig config;
  config.drives.push_back({'C', dir});
  config.host_cwd = dir;
  platform::Boot(host, config);
  try {
    DrawTestCard();
    scrfile::SaveScreen("TESTCARD.SCR", "");
    std::string header;
    DrawPattern(header);
    scrfile::SaveScreen("PATTERN.SCR", header);
    DrawShades(header);
    scrfile::SaveScreen("SHADES.SCR", header);
  } catch (const platform::RuntimeError& e) {
    std::fprintf(stderr, "scrview_make_samples: %s\n", e.what());
    return 1;
  }
  platform::ShutdownMachine();
  return 0;
}
