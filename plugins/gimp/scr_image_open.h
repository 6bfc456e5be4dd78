#pragma once
// An SCR picture opened as a GIMP image: indexed, 640 x 350, its colour map
// the picture's 16 colours in attribute order, so that each pixel's index is
// its attribute, and a resolution that shows it at 4:3 as a monitor did.
#include <glib.h>

#include <stdexcept>
#include <string>

#include "convert/decoders/image_formats.h"

namespace scr_gimp {

// GIMP shows an image at its size in inches when Dot for Dot is off: 72
// pixels an inch across and 52.5 down make 640 x 350 pixels a 4:3 picture,
// each pixel 480/350 times as tall as it is wide.
inline constexpr double kXResolution = 72.0;
inline constexpr double kYResolution = kXResolution * 350 / 480;

struct OpenedPicture {
  gint32 image = -1;
  std::string warning;  // for a short file, what it lacks; else empty
};

// A file that the one rule of every door (convert/scr_sniff.h) gives to
// another format: GIMP's magic cannot see every part of that rule.
class OtherFormat : public std::runtime_error {
 public:
  OtherFormat(const convert::ImageFormat& format, const std::string& reason)
      : std::runtime_error("The file does not look like an SCR picture: " + reason),
        format_(format) {}
  const convert::ImageFormat& format() const { return format_; }

 private:
  const convert::ImageFormat& format_;
};

// Throws OtherFormat for a file of another format, std::runtime_error with
// the reason when the file is no SCR picture, cannot be read or is damaged.
// A short file opens as the viewer shows it, its missing bytes blanks, and a
// warning says so.
OpenedPicture OpenScr(const std::string& filename);

}  // namespace scr_gimp
