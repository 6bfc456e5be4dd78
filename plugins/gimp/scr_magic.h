#pragma once
// How GIMP knows an SCR picture by its content: the rule in the notation of
// GIMP's magic (gimp_register_magic_load_handler), stated here alone.
#include <string>

namespace scr_gimp {

// A file is an SCR picture by its content when it is no larger than one
// screen (112016 bytes), every palette byte is an EGA colour (below 64), one
// at least is dark (below 8) and one at least is not black: what both the
// MIME type's magic (data/scrview-mime.xml) and scrconv's content test
// (LooksLikeScr, for --thumbnail) take for a picture. A file named *.scr is
// one by its name besides.
std::string ContentMagic();

}  // namespace scr_gimp
