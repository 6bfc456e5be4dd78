#include "dos_calls.h"
#include "platform/bios.h"
#include "platform/machine.h"
#include "sluzby/drives.h"

namespace sluzby {
namespace {

constexpr uint16_t kCmosIndexPort = 0x70;
constexpr uint16_t kCmosDataPort = 0x71;
constexpr uint8_t kCmosFloppyTypes = 0x10;

bool SingleFloppyStandsForB() {
  return platform::Peek({0, static_cast<uint16_t>(platform::kSingleFloppyFlag)}) != 0;
}

std::string FloppyDrives() {
  platform::OutPort(kCmosIndexPort, kCmosFloppyTypes);
  const uint8_t types = platform::InPort(kCmosDataPort);
  const int first = types / 16, second = types % 16;
  if (first == 0 && second == 0) return "";
  if (first != 0 && second != 0) return "A:B:";
  return SingleFloppyStandsForB() ? "B:" : "A:";
}

}  // namespace

std::string DriveList(const float& /*a*/, const float& /*b*/) {
  std::string list = FloppyDrives();
  SetTransferArea(Blocks().search_record);
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    // The NUL device is found on every drive DOS knows; an empty drive may
    // answer "no more files" instead.
    WriteSpec(std::string(1, letter) + ":\\nul");
    const uint16_t result = FindFirst(0);
    if (result == 0 || result == kNoMoreFiles) {
      list += letter;
      list += ':';
    }
  }
  return list;
}

}  // namespace sluzby
