#pragma once
// The viewer's one argument, formed from the command tail that DOS gives it.
#include <string>

namespace viewer {

// The switch that skips the slide show.
inline constexpr const char* kNoSlideShowSwitch = "/NS";

// The argument formed from the raw command tail: leading blanks skipped, the
// tail ends at a carriage return or a zero byte, a-z upper-cased, every other
// byte (trailing blanks too) kept.
std::string NormaliseCommandTail(const std::string& tail);

}  // namespace viewer
