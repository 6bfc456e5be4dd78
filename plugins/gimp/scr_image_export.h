#pragma once
// A GIMP drawable exported as an SCR picture through the convert library:
// taken exactly when it is one already (640 x 350 in at most 16 EGA
// colours, an indexed one with its colour map's order and indices), else
// fitted, given a palette and dithered as scrconv does.
#include <glib.h>

#include <string>

#include "convert/image_to_scr.h"

namespace scr_gimp {

// The drawable's pixels as the converter takes them: 0xRRGGBB over black
// and, for an opaque indexed drawable whose colour map has at most 16
// entries, the colour map and the indices. Throws std::runtime_error for an
// image over scrconv's limits.
convert::DecodedImage ReadDrawable(gint32 image, gint32 drawable);

// Writes the picture, so that a failure leaves no half file and destroys no
// old one; throws convert::WriteError.
void WriteScr(const convert::DecodedImage& image, const convert::ImageOptions& options,
              const std::string& filename);

}  // namespace scr_gimp
