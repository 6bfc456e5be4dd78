/*
 * Decodes image bytes in memory with SDL2_image into 0xRRGGBB pixels over black. An 8-bit indexed
 * picture also yields its palette and indices, copied from the loaded surface before any
 * conversion, as the converted one has no palette. The colours are then read from the loaded
 * surface or from an RGBA copy of it. A failed load, conversion or final lock ends in Refuse, with
 * SDL's message when there is one.
 */
#include "convert/sdl_image_decoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <memory>
#include <stdexcept>

namespace convert {
namespace {

// Frees the surface on every way out, exceptions included, so Refuse can throw while one is held.
struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

[[noreturn]] void Refuse() {
  const std::string reason = IMG_GetError();
  throw std::runtime_error(reason.empty() ? "not an image that can be decoded" : reason);
}

}  // namespace

DecodedImage DecodeWithSdlImage(std::string_view bytes, const std::string& kind) {
  // Once, before the first decoding; threads that decode at once wait for it.
  static const int loaders = IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG | IMG_INIT_TIF | IMG_INIT_WEBP);
  static_cast<void>(loaders);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) Refuse();
  // The 1 hands rw to SDL2_image, which closes it even when loading fails. An empty kind becomes
  // null, so the format is found from the content.
  Surface loaded(IMG_LoadTyped_RW(rw, 1, kind.empty() ? nullptr : kind.c_str()));
  if (!loaded) Refuse();
  DecodedImage image;
  image.width = loaded->w;
  image.height = loaded->h;
  image.file_width = image.width;
  image.file_height = image.height;
  const SDL_Palette* palette = loaded->format->palette;
  // An indexed picture keeps its palette order and its indices: the way back
  // from a PNG that scrconv wrote is exact.
  if (palette != nullptr && loaded->format->BitsPerPixel == 8 &&
      SDL_LockSurface(loaded.get()) == 0) {
    for (int i = 0; i < palette->ncolors; ++i) {
      const SDL_Color& c = palette->colors[i];
      image.palette.push_back(uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
    }
    const auto* pixels = static_cast<const uint8_t*>(loaded->pixels);
    for (int y = 0; y < image.height; ++y) {
      // Rows are pitch bytes apart, which can be more than the width because of padding.
      const uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * loaded->pitch;
      image.indices.insert(image.indices.end(), row, row + image.width);
    }
    SDL_UnlockSurface(loaded.get());
  }
  // Three- and four-byte pixels are read as they are, others converted first.
  const Uint32 format = loaded->format->format;
  Surface converted;
  SDL_Surface* source = loaded.get();
  // Both formats are defined by byte order in memory, so p[0] is red, p[1] green and p[2] blue on
  // any machine.
  if (format != SDL_PIXELFORMAT_RGB24 && format != SDL_PIXELFORMAT_RGBA32) {
    converted.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) Refuse();
    source = converted.get();
  }
  const bool has_alpha = source->format->format == SDL_PIXELFORMAT_RGBA32;
  const int step = has_alpha ? 4 : 3;
  if (SDL_LockSurface(source) != 0) Refuse();
  image.rgb.resize(static_cast<size_t>(image.width) * image.height);
  uint32_t* out = image.rgb.data();
  for (int y = 0; y < image.height; ++y) {
    const auto* p =
        static_cast<const uint8_t*>(source->pixels) + static_cast<ptrdiff_t>(y) * source->pitch;
    for (int x = 0; x < image.width; ++x, p += step) {
      const uint32_t alpha = has_alpha ? p[3] : 255;  // over black
      if (alpha == 255) {
        *out++ = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        continue;
      }
      // Adding 127 rounds to the nearest: 200 at alpha 200 is 40127 / 255 = 157, where plain
      // division gives 156.
      auto channel = [alpha](uint8_t v) { return (uint32_t{v} * alpha + 127) / 255; };
      *out++ = channel(p[0]) << 16 | channel(p[1]) << 8 | channel(p[2]);
    }
  }
  SDL_UnlockSurface(source);
  // An index must name a palette entry: with 16 colours, a single index of 16 drops palette and
  // indices together, while rgb stays filled. Pictures without indices skip the loop.
  for (const uint8_t index : image.indices) {
    if (index >= image.palette.size()) {  // a broken file: trust the colours only
      image.palette.clear();
      image.indices.clear();
      break;
    }
  }
  return image;
}

}  // namespace convert
