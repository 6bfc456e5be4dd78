#include "scr_image_export.h"

#include <libgimp/gimp.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "convert/file_io.h"
#include "convert/image_limits.h"
#include "convert/scr_codec.h"
#include "ega/screen.h"

namespace scr_gimp {
namespace {

// Rows read from GEGL at a time, so that no second copy of a large image is held.
constexpr int kStripRows = 64;

// As the convert library's decoders put transparent parts over black.
uint32_t OverBlack(const uint8_t* rgba) {
  const uint32_t alpha = rgba[3];
  auto channel = [alpha](uint32_t value) { return (value * alpha + 127) / 255; };
  return channel(rgba[0]) << 16 | channel(rgba[1]) << 8 | channel(rgba[2]);
}

// The indices of an opaque indexed drawable of 640 x 350 into a colour map
// of at most 16 entries, which an SCR picture keeps; left empty otherwise.
void ReadIndices(gint32 image, gint32 drawable, GeglBuffer* buffer, convert::DecodedImage& out,
                 bool opaque) {
  if (!gimp_drawable_is_indexed(drawable) || !opaque || out.width != ega::kScreenWidth ||
      out.height != ega::kScreenHeight) {
    return;
  }
  gint count = 0;
  guchar* colour_map = gimp_image_get_colormap(image, &count);
  std::vector<uint32_t> palette;
  for (gint i = 0; i < count && count <= 16; ++i) {
    palette.push_back(uint32_t{colour_map[3 * i]} << 16 | uint32_t{colour_map[3 * i + 1]} << 8 |
                      colour_map[3 * i + 2]);
  }
  g_free(colour_map);
  if (palette.empty()) return;
  // The drawable's own format gives the index (and the alpha) as stored.
  const Babl* format = gimp_drawable_get_format(drawable);
  const size_t bytes_per_pixel = static_cast<size_t>(babl_format_get_bytes_per_pixel(format));
  std::vector<uint8_t> raw(static_cast<size_t>(out.width) * out.height * bytes_per_pixel);
  const GeglRectangle all = {0, 0, out.width, out.height};
  gegl_buffer_get(buffer, &all, 1.0, format, raw.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  std::vector<uint8_t> indices(raw.size() / bytes_per_pixel);
  for (size_t i = 0; i < indices.size(); ++i) {
    indices[i] = raw[i * bytes_per_pixel];
    if (indices[i] >= palette.size()) return;  // not a well-formed indexed image
  }
  out.palette = std::move(palette);
  out.indices = std::move(indices);
}

}  // namespace

convert::DecodedImage ReadDrawable(gint32 image, gint32 drawable) {
  convert::DecodedImage out;
  out.width = out.file_width = gimp_drawable_width(drawable);
  out.height = out.file_height = gimp_drawable_height(drawable);
  convert::CheckImageSize(out.width, out.height);
  GeglBuffer* buffer = gimp_drawable_get_buffer(drawable);
  const Babl* rgba = babl_format("R'G'B'A u8");
  out.rgb.resize(static_cast<size_t>(out.width) * out.height);
  std::vector<uint8_t> strip(static_cast<size_t>(out.width) * kStripRows * 4);
  bool opaque = true;
  for (int y = 0; y < out.height; y += kStripRows) {
    const int rows = std::min(kStripRows, out.height - y);
    const GeglRectangle area = {0, y, out.width, rows};
    gegl_buffer_get(buffer, &area, 1.0, rgba, strip.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
    const size_t first = static_cast<size_t>(y) * out.width;
    for (size_t i = 0; i < static_cast<size_t>(out.width) * rows; ++i) {
      out.rgb[first + i] = OverBlack(&strip[4 * i]);
      opaque = opaque && strip[4 * i + 3] == 255;
    }
  }
  ReadIndices(image, drawable, buffer, out, opaque);
  g_object_unref(buffer);
  return out;
}

void WriteScr(const convert::DecodedImage& image, const convert::ImageOptions& options,
              const std::string& filename) {
  const convert::ScrConversion scr = convert::ConvertToScr(image, options);
  convert::ReplaceFile(filename, convert::EncodeScr(scr.colours, scr.pixels));
}

}  // namespace scr_gimp
