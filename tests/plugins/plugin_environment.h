#pragma once
// The environment that programs of the desktop see the build tree's plugins
// in, set before the toolkits start (and passed on to the programs that the
// tests run): the gdk-pixbuf loaders cache, the Qt plugin path, and a MIME
// database that knows SCR pictures, beside the system's.
#include <cstdlib>

namespace scrview_test {

inline const bool kPluginEnvironment = [] {
  setenv("GDK_PIXBUF_MODULE_FILE", SCRVIEW_PIXBUF_LOADERS_CACHE, 1);
  setenv("QT_PLUGIN_PATH", SCRVIEW_QT_PLUGIN_PATH, 1);
  setenv("XDG_DATA_DIRS", SCRVIEW_TEST_MIME_ROOT ":/usr/local/share:/usr/share", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // A sanitized build: programs of the system that load the plugins (and
  // whose own leaks are not ours) start with the sanitizer's runtime.
  if (*SCRVIEW_SANITIZER_PRELOAD != '\0') {
    setenv("LD_PRELOAD", SCRVIEW_SANITIZER_PRELOAD, 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  }
  return true;
}();

}  // namespace scrview_test
