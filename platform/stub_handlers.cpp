// Placeholder handlers until the video, disk and DOS services exist.
#include "platform/interrupt_handlers.h"

namespace platform {


}  // namespace platform
