#include "scr_pixbuf_loader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "convert/scr_codec.h"
#include "convert/scr_sniff.h"
#include "convert/scr_views.h"
#include "ega/palette_check.h"
#include "ega/scr_layout.h"

namespace scr_pixbuf {
namespace {

constexpr size_t kFileBytes = ega::kFileBytes;
// The longest file taken: the picture and a margin for what copying may have
// added after it. gdk-pixbuf feeds a file until it ends, so a device that
// never ends (a link to /dev/zero) is refused here, at a bounded cost.
constexpr size_t kMostFileBytes = kFileBytes + 64 * 1024;

void SetError(GError** error, GdkPixbufError code, const std::string& message) {
  g_set_error_literal(error, GDK_PIXBUF_ERROR, code, message.c_str());
}

void SetTooLongError(GError** error) {
  SetError(error, GDK_PIXBUF_ERROR_CORRUPT_IMAGE,
           "The file goes on past " + std::to_string(kMostFileBytes) +
               " bytes: it is no SCR picture, which has " + std::to_string(kFileBytes));
}

// scrconv's warning for a short file, after the plugins' own words for it.
std::string ShortFileWarning(const convert::ScrPicture& picture) {
  return "The SCR picture is cut short: the file has " + std::to_string(picture.file_bytes) +
         " of " + std::to_string(kFileBytes) + " bytes; the rest is shown as the viewer shows it" +
         (picture.header_complete ? "" : ", in the default palette");
}

// gdk-pixbuf gives the loader what the MIME type takes for an SCR picture,
// by its name (*.scr) or by its palette (the type's magic): of the one rule
// of every door (convert/scr_sniff.h), what is left to check is that no
// other format's signature claims the bytes, then the first palette byte
// above 63, as the error of a damaged file.
bool CheckPalette(std::string_view header, GError** error) {
  const convert::ScrRuling ruling = convert::RuleOnScr({header, std::nullopt, "scr"});
  if (!ruling.scr) {
    SetError(error, GDK_PIXBUF_ERROR_UNKNOWN_TYPE,
             "The file does not look like an SCR picture: " + ruling.reason);
    return false;
  }
  const auto fault = ega::PaletteFault(header);
  if (fault) {
    SetError(error, GDK_PIXBUF_ERROR_CORRUPT_IMAGE, "The SCR picture is damaged: " + *fault);
  }
  return !fault;
}

GdkPixbuf* ToPixbuf(const convert::RgbImage& image) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, image.width, image.height);
  if (pixbuf == nullptr) return nullptr;
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  guchar* rows = gdk_pixbuf_get_pixels(pixbuf);
  const size_t row_bytes = static_cast<size_t>(image.width) * 3;
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(rows + static_cast<size_t>(y) * stride, image.rgb.data() + y * row_bytes,
                row_bytes);
  }
  return pixbuf;
}

// An incremental load: the bytes so far (the picture's first 112016; any
// more after them are not part of the picture), how many came in all, and
// the loader's callbacks.
struct Load {
  GdkPixbufModuleSizeFunc size_func = nullptr;
  GdkPixbufModulePreparedFunc prepared_func = nullptr;
  GdkPixbufModuleUpdatedFunc updated_func = nullptr;
  gpointer user_data = nullptr;
  std::string bytes;
  size_t file_bytes = 0;
  bool header_seen = false;
  // The size is all that was wanted (gdk_pixbuf_get_file_info asks for a
  // pixbuf of 0 x 0 and closes the load): no picture, no message.
  bool size_only = false;
  // Why a piece was refused: the load ends there, with no picture.
  std::string refusal;
  GdkPixbufError refusal_code = GDK_PIXBUF_ERROR_CORRUPT_IMAGE;
};

gpointer BeginLoad(GdkPixbufModuleSizeFunc size_func, GdkPixbufModulePreparedFunc prepared_func,
                   GdkPixbufModuleUpdatedFunc updated_func, gpointer user_data, GError** error) {
  Load* load = new (std::nothrow) Load;
  if (load == nullptr) {
    SetError(error, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY,
             "Not enough memory to load the SCR picture");
    return nullptr;
  }
  load->size_func = size_func;
  load->prepared_func = prepared_func;
  load->updated_func = updated_func;
  load->user_data = user_data;
  return load;
}

// Takes one piece of the file; false, with `error` set, refuses the file.
bool TakePiece(Load& load, const guchar* buffer, guint size, GError** error) {
  load.file_bytes += size;
  if (load.file_bytes > kMostFileBytes) {
    SetTooLongError(error);
    return false;
  }
  try {
    const size_t take = std::min<size_t>(size, kFileBytes - load.bytes.size());
    load.bytes.append(reinterpret_cast<const char*>(buffer), take);
  } catch (const std::bad_alloc&) {
    SetError(error, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY,
             "Not enough memory to load the SCR picture");
    return false;
  }
  // A damaged palette is known as soon as it is in; so is the size.
  if (!load.header_seen && load.bytes.size() >= ega::kHeaderBytes) {
    load.header_seen = true;
    if (!CheckPalette(std::string_view(load.bytes).substr(0, ega::kHeaderBytes), error)) {
      return false;
    }
    if (load.size_func != nullptr) {
      int width = ega::kScreenWidth, height = ega::kScreenWidth * 3 / 4;
      load.size_func(&width, &height, load.user_data);
      load.size_only = width == 0 || height == 0;
    }
  }
  return true;
}

gboolean LoadIncrement(gpointer context, const guchar* buffer, guint size, GError** error) {
  Load& load = *static_cast<Load*>(context);
  GError* refused = nullptr;
  if (TakePiece(load, buffer, size, &refused)) return TRUE;
  load.refusal = refused->message;
  load.refusal_code = static_cast<GdkPixbufError>(refused->code);
  g_propagate_error(error, refused);
  return FALSE;
}

gboolean StopLoad(gpointer context, GError** error) {
  Load* load = static_cast<Load*>(context);
  if (load->size_only || !load->refusal.empty()) {
    const std::string refusal = load->refusal;
    const GdkPixbufError code = load->refusal_code;
    delete load;
    if (refusal.empty()) return TRUE;
    SetError(error, code, refusal);
    return FALSE;
  }
  GdkPixbuf* pixbuf = PixbufFromBytes(load->bytes, error);
  const GdkPixbufModulePreparedFunc prepared_func = load->prepared_func;
  const GdkPixbufModuleUpdatedFunc updated_func = load->updated_func;
  const gpointer user_data = load->user_data;
  delete load;
  if (pixbuf == nullptr) return FALSE;
  if (prepared_func != nullptr) prepared_func(pixbuf, nullptr, user_data);
  if (updated_func != nullptr) {
    updated_func(pixbuf, 0, 0, gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf),
                 user_data);
  }
  g_object_unref(pixbuf);  // the loader holds its own reference
  return TRUE;
}

GdkPixbuf* LoadFile(FILE* file, GError** error) {
  std::string bytes;
  try {
    bytes.resize(kFileBytes);
  } catch (const std::bad_alloc&) {
    SetError(error, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY,
             "Not enough memory to load the SCR picture");
    return nullptr;
  }
  // What follows the picture is read only as far as the margin, as a load
  // in pieces reads it, so that both take and refuse the same files.
  char rest[4096];
  size_t got = 0;
  while (got <= kMostFileBytes) {
    const bool picture = got < kFileBytes;
    const size_t n =
        picture ? std::fread(bytes.data() + got, 1, kFileBytes - got, file)
                : std::fread(rest, 1, std::min(sizeof rest, kMostFileBytes + 1 - got), file);
    if (n == 0) break;
    got += n;
  }
  if (std::ferror(file)) {
    SetError(error, GDK_PIXBUF_ERROR_FAILED, "The SCR picture could not be read");
    return nullptr;
  }
  if (got > kMostFileBytes) {
    SetTooLongError(error);
    return nullptr;
  }
  bytes.resize(std::min(got, kFileBytes));
  return PixbufFromBytes(bytes, error);
}

}  // namespace

GdkPixbuf* PixbufFromBytes(std::string_view bytes, GError** error) {
  if (bytes.size() >= ega::kHeaderBytes &&
      !CheckPalette(bytes.substr(0, ega::kHeaderBytes), error)) {
    return nullptr;
  }
  try {
    const convert::ScrPicture picture = convert::DecodeScr(bytes.substr(0, kFileBytes));
    GdkPixbuf* pixbuf = ToPixbuf(convert::FourThirds(picture.image, 1));
    if (pixbuf == nullptr) {
      SetError(error, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY,
               "Not enough memory to load the SCR picture");
      return nullptr;
    }
    gdk_pixbuf_set_option(pixbuf, kCompleteOption, picture.complete ? "true" : "false");
    if (!picture.complete) {
      g_log(kLogDomain, G_LOG_LEVEL_MESSAGE, "%s", ShortFileWarning(picture).c_str());
    }
    return pixbuf;
  } catch (const std::bad_alloc&) {
    SetError(error, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY,
             "Not enough memory to load the SCR picture");
  } catch (const std::exception& e) {
    SetError(error, GDK_PIXBUF_ERROR_CORRUPT_IMAGE,
             std::string("The SCR picture is damaged: ") + e.what());
  }
  return nullptr;
}

void FillVtable(GdkPixbufModule* module) {
  module->load = LoadFile;
  module->begin_load = BeginLoad;
  module->stop_load = StopLoad;
  module->load_increment = LoadIncrement;
}

void FillInfo(GdkPixbufFormat* info) {
  // No byte signature: the palette bytes' test (each below 64) is beyond
  // gdk-pixbuf's patterns, so the MIME type's magic finds SCR pictures.
  static GdkPixbufModulePattern signature[] = {{nullptr, nullptr, 0}};
  static gchar* mime_types[] = {const_cast<gchar*>("image/x-ega-scr"), nullptr};
  static gchar* extensions[] = {const_cast<gchar*>("scr"), nullptr};
  info->name = const_cast<gchar*>("scr");
  info->signature = signature;
  info->domain = nullptr;
  info->description = const_cast<gchar*>("SCR picture (EGA screen)");
  info->mime_types = mime_types;
  info->extensions = extensions;
  info->flags = GDK_PIXBUF_FORMAT_THREADSAFE;
  info->license = const_cast<gchar*>("MIT");
}

}  // namespace scr_pixbuf
