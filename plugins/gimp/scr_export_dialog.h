#pragma once
// The export dialog: the palette and the dithering of a conversion, asked
// for only when the image is not an SCR picture already.
#include "convert/image_to_scr.h"

namespace scr_gimp {

// Shows the dialog with `options` chosen, and sets them to the user's
// choice; false when the user cancels. gimp_ui_init first.
bool AskExportOptions(convert::ImageOptions& options);

}  // namespace scr_gimp
