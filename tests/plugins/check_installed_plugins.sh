#!/usr/bin/env bash
# The installed plugins: the gdk-pixbuf loader and the Qt plugin in their
# toolkits' directories below the prefix's library directory, each working
# from there, and each one's file removable without harm to the other or to
# scrview and scrconv.
#   check_installed_plugins.sh PREFIX LIBDIR SAMPLES MIME_ROOT QT_VIEWER QUERY_LOADERS
source "$(dirname "$0")/../install/common.sh"
prefix=$1
libdir=$2
samples=$3
mime_root=$4
qt_viewer=$5
query_loaders=$6
loaders=$libdir/gdk-pixbuf-2.0/2.10.0/loaders
qt_plugins=$libdir/qt5/plugins
[ -f "$prefix/$loaders/libpixbufloader-scr.so" ] || fail "missing $loaders/libpixbufloader-scr.so"
[ -f "$prefix/$qt_plugins/imageformats/scrview-scr.so" ] ||
  fail "missing $qt_plugins/imageformats/scrview-scr.so"
make_scratch
cp "$samples/TESTCARD.SCR" "$scratch/testcard.scr"
# A sanitized build: the system's programs that load the plugins start
# with the sanitizer's runtime, and their own leaks are not ours.
if [ -n "${SCRVIEW_SANITIZER_PRELOAD:-}" ]; then
  export LD_PRELOAD=$SCRVIEW_SANITIZER_PRELOAD ASAN_OPTIONS=detect_leaks=0
fi
export XDG_DATA_DIRS=$mime_root:/usr/local/share:/usr/share
# A runtime directory of the check's own: without one, Qt makes
# runtime-$USER in the temporary directory and leaves it there.
export XDG_RUNTIME_DIR=$scratch/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A thumbnail through the tree's gdk-pixbuf loaders, as gdk-pixbuf's own
# cache lists them once the package's trigger has run.
pixbuf_works() {
  local root=$1 out=$scratch/pixbuf.png
  rm -f "$out"
  shopt -s nullglob
  local modules=("$root/$loaders"/*.so)
  shopt -u nullglob
  [ ${#modules[@]} -gt 0 ] || return 1
  "$query_loaders" "${modules[@]}" >"$scratch/loaders.cache" 2>/dev/null || return 1
  GDK_PIXBUF_MODULE_FILE=$scratch/loaders.cache gdk-pixbuf-thumbnailer -s 128 \
    "$scratch/testcard.scr" "$out" 2>/dev/null && [ "$(png_size "$out")" = "128 96" ]
}
qt_works() {
  QT_PLUGIN_PATH=$1/$qt_plugins QT_QPA_PLATFORM=offscreen "$qt_viewer" "$scratch/testcard.scr" 0.1 \
    >/dev/null 2>&1
}
programs_work() {
  "$1/bin/scrview" --version >/dev/null &&
    "$1/bin/scrconv" --thumbnail 64 "$samples/TESTCARD.SCR" "$scratch/own.png" &&
    [ "$(png_size "$scratch/own.png")" = "64 48" ]
}

pixbuf_works "$prefix" || fail "the installed gdk-pixbuf loader gives no thumbnail"
qt_works "$prefix" || fail "the installed Qt plugin does not read the picture"
programs_work "$prefix" || fail "scrview or scrconv do not work"

# Each one removed: the rest works on.
rows=("$loaders/libpixbufloader-scr.so qt" "$qt_plugins/imageformats/scrview-scr.so pixbuf")
for row in "${rows[@]}"; do
  read -r removed left <<<"$row"
  copy=$scratch/copy
  rm -rf "$copy"
  cp -a "$prefix" "$copy"
  rm "$copy/$removed"
  programs_work "$copy" || fail "without $removed: scrview or scrconv do not work"
  if [ "$left" = qt ]; then
    qt_works "$copy" || fail "without $removed: the Qt plugin does not read the picture"
    pixbuf_works "$copy" && fail "without $removed: gdk-pixbuf still reads the picture"
  else
    pixbuf_works "$copy" || fail "without $removed: the gdk-pixbuf loader gives no thumbnail"
    qt_works "$copy" && fail "without $removed: Qt still reads the picture"
  fi
done
finish
