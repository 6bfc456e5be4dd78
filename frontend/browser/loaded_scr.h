#pragma once
// A file named *.scr that the page loaded, taken as every door takes it: a
// file that another format's signature claims is no SCR picture, whatever
// its name, and is refused with the reason scrconv gives.
#include <string_view>

#include "convert/scr_codec.h"

namespace frontend {

// The picture of `bytes`; throws std::runtime_error for a file of another
// format, and what DecodeScr throws for a damaged one.
convert::ScrPicture DecodeLoadedScr(std::string_view bytes);

}  // namespace frontend
