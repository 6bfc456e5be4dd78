#pragma once
// How GIMP knows an SCR picture by its content: the rule in the notation of
// GIMP's magic (gimp_register_magic_load_handler), stated here alone.
#include <string>

namespace scr_gimp {

// A file is an SCR picture by its content when it is exactly one screen
// (112016 bytes), every palette byte is an EGA colour (below 64), one at
// least is dark (below 8) and one at least is not black: the content part of
// the one rule of every door (convert/scr_sniff.h), less what GIMP's magic
// cannot say, that no other format claims the file, which the opening
// procedure checks (scr_image_open.h). A file named *.scr is one by its name
// besides.
std::string ContentMagic();

}  // namespace scr_gimp
