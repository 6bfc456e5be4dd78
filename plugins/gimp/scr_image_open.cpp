/*
 * Opens an SCR file as an indexed GIMP image with one layer. ReadPicture reads the start of the
 * file, lets RuleOnScr decide whether it is an SCR picture and decodes it; OpenScr then makes the
 * image, sets its colour map and resolution and copies the pixels into the layer as indices.
 * Reading and decoding come first, so a refused file leaves no image behind in GIMP. Failures
 * reach the caller as exceptions, a short file as a warning beside the image.
 */
#include "scr_image_open.h"

#include <libgimp/gimp.h>

#include <algorithm>
#include <stdexcept>

#include "convert/file_error.h"
#include "convert/file_io.h"
#include "convert/scr_codec.h"
#include "convert/scr_sniff.h"
#include "ega/scr_layout.h"
#include "ega/screen.h"

namespace scr_gimp {
namespace {

// One screen: a file is read only as far as a picture goes.
constexpr size_t kFileBytes = ega::kFileBytes;

convert::ScrPicture ReadPicture(const std::string& filename) {
  std::string bytes;
  uint64_t file_bytes = 0;
  try {
    convert::InputFile file(filename);
    file.ReadUpTo(bytes, convert::kScrSniffBytes);
    file_bytes = file.size();
  } catch (const convert::FileError& error) {
    throw std::runtime_error(error.reason());
  }
  const convert::ScrRuling ruling =
      convert::RuleOnScr({bytes, file_bytes, convert::KindOf(filename)});
  // Tested before the plain refusal, so that the caller can tell another format from no picture at
  // all. The exception keeps a reference to the format, not a copy, so the format must outlive
  // this function's locals.
  if (ruling.other != nullptr) throw OtherFormat(*ruling.other, ruling.reason);
  if (!ruling.scr)
    throw std::runtime_error("The file does not look like an SCR picture: " + ruling.reason);
  // The rule has seen what was read; the decoder gets one screen at most.
  bytes.resize(std::min(bytes.size(), kFileBytes));
  try {
    convert::ScrPicture picture = convert::DecodeScr(bytes);
    // The size counts the whole file, not the trimmed bytes: a file of 112100 bytes is decoded
    // from 112016 but keeps 112100 here.
    picture.file_bytes = std::max<size_t>(bytes.size(), static_cast<size_t>(file_bytes));
    return picture;
  } catch (const convert::ScrError& error) {
    throw std::runtime_error(std::string("The SCR picture is damaged: ") + error.what());
  }
}

// scrconv's warning for a short file, after the plugins' own words for it.
std::string ShortFileWarning(const convert::ScrPicture& picture) {
  if (picture.complete) return "";
  return "The SCR picture is cut short: the file has " + std::to_string(picture.file_bytes) +
         " of " + std::to_string(kFileBytes) + " bytes; the rest is shown as the viewer shows it" +
         (picture.header_complete ? "" : ", in the default palette");
}

}  // namespace

OpenedPicture OpenScr(const std::string& filename) {
  const convert::ScrPicture picture = ReadPicture(filename);
  const int width = ega::kScreenWidth, height = ega::kScreenHeight;
  const gint32 image = gimp_image_new(width, height, GIMP_INDEXED);
  if (image == -1) throw std::runtime_error("GIMP could not make a new image");
  gimp_image_set_filename(image, filename.c_str());
  guchar colour_map[16 * 3];
  for (size_t a = 0; a < 16; ++a) {
    // The palette holds 0xRRGGBB and the casts keep the low 8 bits: 0xAA5500 gives 170, 85, 0.
    const uint32_t rgb = picture.image.palette[a];
    colour_map[3 * a] = static_cast<guchar>(rgb >> 16);
    colour_map[3 * a + 1] = static_cast<guchar>(rgb >> 8);
    colour_map[3 * a + 2] = static_cast<guchar>(rgb);
  }
  gimp_image_set_colormap(image, colour_map, 16);
  gimp_image_set_resolution(image, kXResolution, kYResolution);
  const gint32 layer = gimp_layer_new(image, "Background", width, height, GIMP_INDEXED_IMAGE, 100,
                                      gimp_image_get_default_new_layer_mode(image));
  if (layer == -1 || !gimp_image_insert_layer(image, layer, -1, 0)) {
    // The throw gives the caller no id for this image, so it has to be deleted here.
    gimp_image_delete(image);
    throw std::runtime_error("GIMP could not make the picture's layer");
  }
  // The layer's own format: one index a pixel.
  GeglBuffer* buffer = gimp_drawable_get_buffer(layer);
  const GeglRectangle all = {0, 0, width, height};
  gegl_buffer_set(buffer, &all, 0, nullptr, picture.image.pixels.data(), GEGL_AUTO_ROWSTRIDE);
  g_object_unref(buffer);
  return {image, ShortFileWarning(picture)};
}

}  // namespace scr_gimp
