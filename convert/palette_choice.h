#pragma once
// Choosing the 16 of the 64 EGA colours that show a picture best: the least
// error of each pixel to its nearest chosen colour, judged in colour.h's
// judging space with kPaletteChromaWeight.
#include <array>
#include <cstdint>
#include <vector>

#include "convert/screen_fit.h"

namespace convert {

// k-means whose centres snap to EGA colours, from a greedy start, then swaps
// of one colour for another while they lower the error. With bars, attribute
// 0 is black (the bars' colour); the others go darkest first. A palette
// without black is weighed against the best one with black, and for a dark
// picture against the one the search finds in plain OKLab, by the error
// after a trial dithering at half size; the best is taken.
std::array<uint8_t, 16> ChooseBestPalette(const FittedPicture& picture);

// Each attribute that no pixel uses takes the colour of the one before it
// (of the first used one, for attribute 0), so that a palette holds no colour
// that the picture does not show.
void RepeatUnusedColours(std::array<uint8_t, 16>& colours, const std::vector<uint8_t>& pixels);

}  // namespace convert
