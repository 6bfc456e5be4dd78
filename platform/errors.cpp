#include "platform/errors.h"

namespace platform {

void Fail(const char* message) { throw RuntimeError(message); }

}  // namespace platform
