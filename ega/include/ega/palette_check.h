#pragma once
// The one check of an SCR palette header: every byte of it an EGA colour.
#include <optional>
#include <string>
#include <string_view>

namespace ega {

// Why these header bytes are no palette: "palette byte N is V (at most 63)"
// for the first byte above 63, N counting from 0; nothing when all are colours.
std::optional<std::string> PaletteFault(std::string_view header);

}  // namespace ega
