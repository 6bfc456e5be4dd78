// Any bytes through the gdk-pixbuf loader, fed in chunks whose sizes the
// first bytes choose, and as a whole file: either a 640 x 480 pixbuf (of a
// file of at most 64 KB more than the picture's 112016 bytes whose palette
// is sound or short) that says whether it is complete, or an error with a
// message; never both, never neither, and both paths agree.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "scr_pixbuf_loader.h"

namespace {

struct Seen {
  GdkPixbuf* prepared = nullptr;
  int updates = 0;
};

void Prepared(GdkPixbuf* pixbuf, GdkPixbufAnimation*, gpointer data) {
  Seen& seen = *static_cast<Seen*>(data);
  if (seen.prepared != nullptr) std::abort();  // prepared twice
  seen.prepared = static_cast<GdkPixbuf*>(g_object_ref(pixbuf));
}

void Updated(GdkPixbuf*, int, int, int, int, gpointer data) { ++static_cast<Seen*>(data)->updates; }

// A picture, short or whole, as long as its palette is sound (or short of
// its 16 bytes: the default palette) and the file no longer than the
// picture and its margin of 64 KB.
bool Sound(const std::string& file) {
  if (file.size() > 112016 + 65536) return false;
  for (size_t i = 0; i < 16 && file.size() >= 16; ++i) {
    if (static_cast<uint8_t>(file[i]) > 63) return false;
  }
  return true;
}

void Quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Chunk sizes 1-256 from a small generator seeded by the first two bytes.
  uint32_t state = uint32_t{data[0]} << 8 | data[1];
  const std::string file(reinterpret_cast<const char*>(data) + 2, size - 2);

  // The loader's word on each short file would fill the fuzzer's output.
  static const guint quiet = g_log_set_handler("scrview", G_LOG_LEVEL_MASK, Quiet, nullptr);
  (void)quiet;
  GdkPixbufModule module{};
  scr_pixbuf::FillVtable(&module);
  Seen seen;
  GError* error = nullptr;
  gpointer context = module.begin_load(nullptr, Prepared, Updated, &seen, &error);
  if (context == nullptr) std::abort();
  bool ok = true;
  for (size_t at = 0; ok && at < file.size();) {
    state = state * 1103515245u + 12345u;
    const size_t n = std::min<size_t>(1 + (state >> 16) % 256, file.size() - at);
    ok = module.load_increment(context, reinterpret_cast<const guchar*>(file.data() + at),
                               static_cast<guint>(n), &error);
    at += n;
  }
  // A failed write ends the load as gdk-pixbuf does: stop_load still runs.
  const bool stopped = module.stop_load(context, ok ? &error : nullptr);
  ok = ok && stopped;
  if (ok != Sound(file)) std::abort();
  if (ok != (seen.prepared != nullptr) || ok == (error != nullptr)) std::abort();
  if (ok && (gdk_pixbuf_get_width(seen.prepared) != 640 ||
             gdk_pixbuf_get_height(seen.prepared) != 480 || seen.updates != 1 ||
             std::strcmp(gdk_pixbuf_get_option(seen.prepared, "scr-complete"),
                         file.size() >= 112016 ? "true" : "false") != 0)) {
    std::abort();
  }

  // The whole file at once gives the same pixels.
  FILE* stream = fmemopen(const_cast<char*>(file.data()), file.size(), "rb");
  if (stream != nullptr) {
    GError* whole_error = nullptr;
    GdkPixbuf* whole = module.load(stream, &whole_error);
    std::fclose(stream);
    if ((whole != nullptr) != ok || (whole == nullptr) != (whole_error != nullptr)) std::abort();
    if (whole != nullptr &&
        std::memcmp(gdk_pixbuf_read_pixels(whole), gdk_pixbuf_read_pixels(seen.prepared),
                    gdk_pixbuf_get_byte_length(whole)) != 0) {
      std::abort();
    }
    if (whole != nullptr) g_object_unref(whole);
    g_clear_error(&whole_error);
  }
  if (seen.prepared != nullptr) g_object_unref(seen.prepared);
  g_clear_error(&error);
  return 0;
}
