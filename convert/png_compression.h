#pragma once
// How a PNG's rows are filtered and deflated: the automatic choice that
// png_encoder.h describes, or the level and filter of the settings.
#include <string>

#include "convert/png_encoder.h"
#include "png_rows.h"

namespace convert {

enum class Pixels { kIndices, kRgb };

// The zlib stream of the PNG's IDAT.
std::string Compressed(const PackedRows& rows, Pixels pixels, const PngSettings& settings);

}  // namespace convert
