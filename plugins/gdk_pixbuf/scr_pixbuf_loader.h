#pragma once
// SCR pictures for gdk-pixbuf: the loader module's tables, whole-file and
// incremental loading of a picture as the 640 x 480 RGB pixbuf of a 4:3
// screen, the same pixels as scrconv --aspect.
#ifndef GDK_PIXBUF_ENABLE_BACKEND
#define GDK_PIXBUF_ENABLE_BACKEND
#endif
#include <gdk-pixbuf/gdk-pixbuf-io.h>

#include <string_view>

namespace scr_pixbuf {

// The loader's functions, as the module's fill_vtable gives them.
void FillVtable(GdkPixbufModule* module);
// The format: name "scr", MIME type image/x-ega-scr, extension scr.
void FillInfo(GdkPixbufFormat* info);

// The option of every pixbuf that says whether its file held the whole
// picture ("true") or was short ("false"), the rest shown as blanks.
inline constexpr char kCompleteOption[] = "scr-complete";
// The log domain of the message that a file is short, scrconv's warning.
inline constexpr char kLogDomain[] = "scrview";

// The pixbuf of a file's bytes (the first 112016 are its picture), or
// nullptr with `error` set: a palette byte above 63, no memory. A short
// file gives its picture with the blanks, as scrconv shows it, and says so
// in kCompleteOption and a message of kLogDomain.
GdkPixbuf* PixbufFromBytes(std::string_view bytes, GError** error);

}  // namespace scr_pixbuf
