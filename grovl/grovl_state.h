#pragma once
// The run-long state of the grovl module on this machine: the shared font and
// key strings. Fresh on every boot.
#include <string>

namespace grovl {

struct GrovlState {
  std::string current_font;  // empty until loaded: every glyph from the built-in font
  std::string last_key;
};

GrovlState& TheGrovlState();

}  // namespace grovl
