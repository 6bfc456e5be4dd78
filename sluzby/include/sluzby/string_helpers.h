#pragma once
// Small pure helpers for building texts: inline choices, fitting a text to an
// exact width, and the last occurrence of a pattern within a text's start.
#include <cstdint>
#include <string>

namespace sluzby {

// a when condition is not 0, otherwise b.
float ChooseNumber(const float& condition, const float& a, const float& b);
// A copy of a when condition is not 0, otherwise a copy of b.
std::string ChooseText(const float& condition, const std::string& a, const std::string& b);

// Fit text to exactly `width` bytes, filling with the first byte of `fill`.
// An empty fill becomes " " and a negative width 0, in the caller's variables.
// An empty text stands as the whole fill string.
// Right: cut keeps the last bytes, fill goes on the left.
std::string AlignRight(const std::string& text, int16_t& width, std::string& fill);
// Left: cut keeps the first bytes, fill goes on the right.
std::string AlignLeft(const std::string& text, int16_t& width, std::string& fill);
// Centre: the smaller half of the difference goes on the left, cut or fill.
std::string AlignCentre(const std::string& text, int16_t& width, std::string& fill);

// Position (from 1) of the last occurrence of pattern that lies wholly within
// the first n bytes of text (n rounded, ties to even; n below 1 or beyond the
// text means the whole text), or 0.
float FindLast(const std::string& text, const std::string& pattern, const float& n);

}  // namespace sluzby
