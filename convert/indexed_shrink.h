#pragma once
// A picture of 16 colours made smaller in linear light straight from its
// indices, with the weights that the resampler (resample.h) gives when it
// shrinks both sides: no linear copy of the whole picture, whose pages cost
// more than the filtering.
#include <optional>

#include "convert/images.h"

namespace convert {

// The picture at width x height, within 1 in any channel of
// ToRgb(Resize(ToLinear(image), width, height)); nullopt unless both sides
// shrink or keep their size.
std::optional<RgbImage> ShrunkFromIndices(const IndexedImage& image, int width, int height);

}  // namespace convert
