#include "dos_calls.h"
#include "sluzby/drives.h"

namespace sluzby {

int16_t FileExists(const std::string& name) {
  if (!WriteSpec(name)) return 0;  // longer than the 64 characters DOS takes
  SetTransferArea(Blocks().search_record);
  return FindFirst(kFilesAttributes) == 0 ? -1 : 0;
}

}  // namespace sluzby
