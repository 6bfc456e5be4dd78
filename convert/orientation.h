#pragma once
// The EXIF orientation of a photograph: how its stored rows are turned or
// mirrored to be seen the right way up (1 as stored ... 8).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "convert/image_decoder.h"

namespace convert {

// The value of `tag` (one SHORT or LONG) in the first directory of TIFF
// data (from "II*\0" or "MM\0*"); nullopt when it is missing or damaged.
std::optional<uint32_t> TiffTag(const uint8_t* data, size_t size, uint16_t tag);

// The orientation (1-8) in TIFF-structured EXIF data (from "II*\0" or
// "MM\0*"), 1 when it holds none or is damaged.
int ExifOrientation(const uint8_t* data, size_t size);

// Orientations 5-8 swap the width and the height.
inline bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// Turns or mirrors the decoded picture (and its file size) as `orientation`
// says, and records it in the image.
void ApplyOrientation(DecodedImage& image, int orientation);

// "1 (as stored)", "6 (turned 90° clockwise)", ...
std::string OrientationText(int orientation);

}  // namespace convert
