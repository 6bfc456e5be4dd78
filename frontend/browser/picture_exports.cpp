// The page's views of an SCR file's bytes, made by the convert library as
// scrconv makes them: the 640 x 480 PNG of `scrconv --aspect`, and the
// small 4:3 thumbnail of `scrconv --thumbnail`.
#include <emscripten.h>

#include <cstddef>
#include <exception>
#include <string_view>

#include "convert/png_encoder.h"
#include "convert/resample.h"
#include "convert/scr_codec.h"
#include "convert/scr_views.h"
#include "loaded_scr.h"
#include "page_result.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int scrview_png_43_of_scr(const char* data, size_t size) {
  try {
    const convert::ScrPicture picture = frontend::DecodeLoadedScr(std::string_view(data, size));
    return frontend::PageResult(convert::EncodePng(convert::FourThirds(picture.image, 1)));
  } catch (const std::exception& error) {
    return frontend::PageFailure(error);
  }
}

// A PNG whose longest side is `longest_side` pixels, the picture at 4:3:
// scrconv --thumbnail's pixels, deflated fast, since the page shows it at
// once and keeps no file of it.
EMSCRIPTEN_KEEPALIVE int scrview_thumbnail_of_scr(const char* data, size_t size, int longest_side) {
  try {
    const convert::ScrPicture picture = frontend::DecodeLoadedScr(std::string_view(data, size));
    return frontend::PageResult(
        convert::EncodePng(convert::Thumbnail(picture.image, longest_side, 4.0 / 3.0),
                           {.level = 1, .filter = convert::RowFilter::kNone}));
  } catch (const std::exception& error) {
    return frontend::PageFailure(error);
  }
}

}  // extern "C"
