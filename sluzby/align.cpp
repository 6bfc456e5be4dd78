#include <cstddef>

#include "sluzby/string_helpers.h"

namespace sluzby {
namespace {

// The steps all three share: fill and width normalised in place, and the
// working text, which is the whole fill string when the text is empty.
std::string Prepare(const std::string& text, int16_t& width, std::string& fill) {
  if (fill.empty()) fill.push_back(' ');
  if (width < 0) width = 0;
  return text.empty() ? fill : text;
}

}  // namespace

std::string AlignRight(const std::string& text, int16_t& width, std::string& fill) {
  const std::string t = Prepare(text, width, fill);
  const auto w = static_cast<size_t>(width);
  if (t.size() > w) return t.substr(t.size() - w);
  return std::string(w - t.size(), fill[0]) + t;
}

std::string AlignLeft(const std::string& text, int16_t& width, std::string& fill) {
  const std::string t = Prepare(text, width, fill);
  const auto w = static_cast<size_t>(width);
  if (t.size() > w) return t.substr(0, w);
  return t + std::string(w - t.size(), fill[0]);
}

std::string AlignCentre(const std::string& text, int16_t& width, std::string& fill) {
  const std::string t = Prepare(text, width, fill);
  const auto w = static_cast<size_t>(width);
  if (t.size() > w) return t.substr((t.size() - w) / 2, w);
  const size_t missing = w - t.size();
  const size_t left = missing / 2;
  return std::string(left, fill[0]) + t + std::string(missing - left, fill[0]);
}

}  // namespace sluzby
