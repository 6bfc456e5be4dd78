// The two functions that gdk-pixbuf looks up in a loader module.
#include <gmodule.h>

#include "scr_pixbuf_loader.h"

extern "C" {
G_MODULE_EXPORT void fill_vtable(GdkPixbufModule* module);
G_MODULE_EXPORT void fill_info(GdkPixbufFormat* info);
}

void fill_vtable(GdkPixbufModule* module) { scr_pixbuf::FillVtable(module); }
void fill_info(GdkPixbufFormat* info) { scr_pixbuf::FillInfo(info); }
