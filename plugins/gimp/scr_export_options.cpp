/*
 * Translates the export's options between stored numbers and the convert library's enums. A stored
 * number is an index into one of two tables, which serve both directions, so reordering a table
 * changes the meaning of numbers already kept.
 */
#include "scr_export_options.h"

#include <array>

namespace scr_gimp {
namespace {

// In the order of the parameters' values.
constexpr std::array kPalettes = {convert::PaletteChoice::kBest, convert::PaletteChoice::kDefault};
constexpr std::array kDithers = {convert::Dither::kFloydSteinberg, convert::Dither::kOrdered,
                                 convert::Dither::kNone};

// Gives the value's position in the table, such as 1 for kOrdered; a value that is not there gives
// 0.
template <typename Values, typename Value>
int32_t IndexOf(const Values& values, Value value) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] == value) return static_cast<int32_t>(i);
  }
  return 0;
}

}  // namespace

std::optional<convert::ImageOptions> ToImageOptions(const StoredOptions& stored) {
  // Checked while still signed: the casts below would turn -1 into a huge index.
  if (stored.palette < 0 || stored.palette >= static_cast<int32_t>(kPalettes.size()) ||
      stored.dither < 0 || stored.dither >= static_cast<int32_t>(kDithers.size())) {
    return std::nullopt;
  }
  convert::ImageOptions options;
  options.palette = kPalettes[static_cast<size_t>(stored.palette)];
  options.dither = kDithers[static_cast<size_t>(stored.dither)];
  return options;
}

StoredOptions ToStored(const convert::ImageOptions& options) {
  return {IndexOf(kPalettes, options.palette), IndexOf(kDithers, options.dither)};
}

}  // namespace scr_gimp
