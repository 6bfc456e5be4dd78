#pragma once
// The ways an SCR picture is written out: whole-pixel copies, the 4:3 screen
// as a monitor shows it, and thumbnails.
#include "convert/images.h"
#include "convert/resample.h"

namespace convert {

// Every pixel as an n x n block.
IndexedImage ScaleUp(const IndexedImage& image, int n);

// The picture resampled in linear light to width x height, as Resize makes
// it. At the picture's own width and more rows (the 4:3 view) its 16
// colours blend on a fixed grid of rows, and a table of those blends per
// output row makes it several times faster, within 1 of Resize in any
// channel.
RgbImage Resampled(const IndexedImage& image, int width, int height);

// 640n x 480n: the rows stretched in linear light, as a 4:3 monitor shows them.
RgbImage FourThirds(const IndexedImage& image, int n);

// Longest side `size`, at `shape` (width over height) as the picture is
// shown: 4:3 for an SCR picture, its file's for an image, which may have been
// decoded shrunk.
RgbImage Thumbnail(const LinearImage& image, int size, double shape);
// The same of an indexed picture, shrunk straight from its indices where
// both sides shrink: within 1 in any channel of the linear picture's.
RgbImage Thumbnail(const IndexedImage& image, int size, double shape);

}  // namespace convert
