#pragma once
// grovl: graphic text and the controls built on it. Every character on the
// graphics screen is drawn by DrawText with CurrentFont().
// Each part of the module has its own header, gathered here.
#include <string>

#include "grovl/draw_text.h"
#include "grovl/viewer_font.h"

namespace grovl {

// The font all graphic text is drawn with (a 4096-byte font string; shorter
// strings take their missing glyphs from the built-in font). Run-long.
std::string& CurrentFont();

// The last key read by the controls: "", one byte, or byte 0 and the scan
// code. Run-long.
std::string& LastKey();

}  // namespace grovl

// The controls (each in its own header, included below):
#include "grovl/blink_cursor.h"
#include "grovl/draw_frame.h"
#include "grovl/edit_field.h"
#include "grovl/list_select.h"
#include "grovl/text_frames.h"
