#!/usr/bin/env bash
# The installed plugins, each where it is built: the gdk-pixbuf loader, the
# Qt plugin, the GIMP plug-in and the KIO thumbnailer in their programs'
# directories below the prefix, each working from there, and each one's file
# removable without harm to the others or to scrview and scrconv.
#   check_installed_plugins.sh PREFIX LIBDIR SAMPLES MIME_ROOT
#                              [GIMP_PLUG_IN_DIR GIMP_SYSTEM_PLUG_IN_DIR]
# Where they are built, SCRVIEW_QUERY_LOADERS names gdk-pixbuf's
# gdk-pixbuf-query-loaders, SCRVIEW_QT_VIEWER the tests' Qt viewer and
# SCRVIEW_KIO_TEST the build tree's test of the KIO thumbnailer.
source "$(dirname "$0")/../install/common.sh"
prefix=$1
libdir=$2
samples=$3
mime_root=$4
gimp_plug_ins=${5:-}
gimp_system_plug_ins=${6:-}
query_loaders=${SCRVIEW_QUERY_LOADERS:-}
qt_viewer=${SCRVIEW_QT_VIEWER:-}
kio_test=${SCRVIEW_KIO_TEST:-}
loaders=$libdir/gdk-pixbuf-2.0/2.10.0/loaders
qt_plugins=$libdir/qt5/plugins
make_scratch
cp "$samples/TESTCARD.SCR" "$scratch/testcard.scr"
# A sanitized build: the system's programs that load the plugins start
# with the sanitizer's runtime, and their own leaks are not ours.
if [ -n "${SCRVIEW_SANITIZER_PRELOAD:-}" ]; then
  export LD_PRELOAD=$SCRVIEW_SANITIZER_PRELOAD ASAN_OPTIONS=detect_leaks=0
fi
export XDG_DATA_DIRS=$mime_root:/usr/local/share:/usr/share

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
kio_works() {
  SCRVIEW_KIO_PLUGIN_PATH=$1/$qt_plugins "$kio_test" --gtest_filter='*AtTheSizeAskedFor' \
    >/dev/null 2>&1
}
programs_work() {
  "$1/bin/scrview" --version >/dev/null &&
    "$1/bin/scrconv" --thumbnail 64 "$samples/TESTCARD.SCR" "$scratch/own.png" &&
    [ "$(png_size "$scratch/own.png")" = "64 48" ]
}

# GIMP in batch mode opens the picture and exports it as its own bytes.
gimp_works() {
  local work=$scratch/gimp-run
  rm -rf "$work" "$scratch/back.scr"
  bash "$(dirname "$0")/gimp_batch.sh" "$work" "$gimp_system_plug_ins" "$1/$gimp_plug_ins" \
    "(let* ((image (car (gimp-file-load RUN-NONINTERACTIVE \"$scratch/testcard.scr\" \"t\")))
            (drawable (car (gimp-image-get-active-drawable image))))
       (file-ega-scr-save RUN-NONINTERACTIVE image drawable \"$scratch/back.scr\" \"b\" 0 0)
       (gimp-image-delete image))" >/dev/null 2>&1
  cmp -s "$scratch/back.scr" "$samples/TESTCARD.SCR"
}

# Each plugin: its file, the check that it works, and what it is.
rows=()
if [ -n "$query_loaders" ]; then
  rows+=("$loaders/libpixbufloader-scr.so|pixbuf_works|the gdk-pixbuf loader")
fi
if [ -n "$qt_viewer" ]; then
  rows+=("$qt_plugins/imageformats/scrview-scr.so|qt_works|the Qt plugin")
fi
if [ -n "$gimp_plug_ins" ]; then
  rows+=("$gimp_plug_ins/file-ega-scr/file-ega-scr|gimp_works|the GIMP plug-in")
fi
if [ -n "$kio_test" ]; then
  rows+=("$qt_plugins/kf5/thumbcreator/scrview-scr-thumbnail.so|kio_works|the KIO thumbnailer")
fi
for row in "${rows[@]}"; do
  IFS='|' read -r file works name <<<"$row"
  [ -f "$prefix/$file" ] || fail "missing $file"
  "$works" "$prefix" || fail "$name does not work where it is installed"
done
programs_work "$prefix" || fail "scrview or scrconv do not work"

# Each one removed: the rest works on.
for removed_row in "${rows[@]}"; do
  IFS='|' read -r removed removed_works _ <<<"$removed_row"
  copy=$scratch/copy
  rm -rf "$copy"
  cp -a "$prefix" "$copy"
  rm "$copy/$removed"
  programs_work "$copy" || fail "without $removed: scrview or scrconv do not work"
  "$removed_works" "$copy" && fail "without $removed: it still works"
  for row in "${rows[@]}"; do
    IFS='|' read -r file works name <<<"$row"
    [ "$file" = "$removed" ] && continue
    "$works" "$copy" || fail "without $removed: $name does not work"
  done
done
finish
