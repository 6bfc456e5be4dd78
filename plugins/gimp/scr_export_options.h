#pragma once
// The export's options as the procedure's parameters carry them and GIMP
// keeps them between exports: the palette (0 best, 1 default) and the
// dithering (0 Floyd-Steinberg, 1 ordered, 2 none), scrconv's --palette and
// --dither.
#include <cstdint>
#include <optional>

#include "convert/image_to_scr.h"

namespace scr_gimp {

// As stored by gimp_set_data: plain numbers, the parameters' values.
struct StoredOptions {
  int32_t palette = 0;
  int32_t dither = 0;
};

// The conversion's options for these values; nullopt when one is out of range.
std::optional<convert::ImageOptions> ToImageOptions(const StoredOptions& stored);
StoredOptions ToStored(const convert::ImageOptions& options);

}  // namespace scr_gimp
