#include "grovl_state.h"

#include "grovl/grovl.h"
#include "platform/machine.h"

namespace grovl {

GrovlState& TheGrovlState() { return platform::TheMachine().State<GrovlState>(); }

std::string& CurrentFont() { return TheGrovlState().current_font; }
std::string& LastKey() { return TheGrovlState().last_key; }

}  // namespace grovl
