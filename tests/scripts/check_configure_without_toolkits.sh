#!/usr/bin/env bash
# A plain configure where gdk-pixbuf's and Qt 5's development files are
# missing goes on: the gdk-pixbuf loader and the Qt plugin are skipped, each
# with a one-line warning, and so are their tests, fuzz entries and
# benchmarks. gdk-pixbuf is hidden from pkg-config (a folder of every other
# module's file), Qt from CMake.
#   check_configure_without_toolkits.sh SOURCE_DIR CMAKE
source "$(dirname "$0")/../install/common.sh"
top=$1
cmake=$2
make_scratch

modules=$scratch/pkgconfig
mkdir -p "$modules"
IFS=: read -r -a pc_path <<<"$(pkg-config --variable pc_path pkg-config)"
for dir in "${pc_path[@]}"; do
  for file in "$dir"/*.pc; do
    name=${file##*/}
    [ -e "$file" ] && [ ! -e "$modules/$name" ] && [ "$name" != gdk-pixbuf-2.0.pc ] &&
      ln -s "$file" "$modules/$name"
  done
done
PKG_CONFIG_LIBDIR=$modules pkg-config --exists sdl2 || fail "the folder of modules lacks sdl2"
PKG_CONFIG_LIBDIR=$modules pkg-config --exists gdk-pixbuf-2.0 && fail "gdk-pixbuf is not hidden"

build=$scratch/build
PKG_CONFIG_LIBDIR=$modules "$cmake" -S "$top" -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_Qt5=ON \
  >"$scratch/configure.log" 2>&1 ||
  { tail -20 "$scratch/configure.log"; fail "the configure failed"; finish; }
grep -q "CMake Warning" "$scratch/configure.log" && fail "the configure warns: $(grep -A3 "CMake Warning" "$scratch/configure.log")"
for warning in \
  "Warning: libgdk-pixbuf-2.0-dev is missing, so the gdk-pixbuf loader is skipped" \
  "Warning: qtbase5-dev is missing, so the Qt image-format plugin is skipped"; do
  [ "$(grep -c "^$warning" "$scratch/configure.log")" = 1 ] ||
    fail "the configure does not warn once: $warning"
done

"$cmake" --build "$build" --target help >"$scratch/targets" 2>&1 || fail "no list of targets"
for target in scrview_pixbuf_loader scrview_qt_scr_plugin pixbuf_loader_test qt_plugin_test \
  scrview_test_qt_viewer scrview_bench_plugins; do
  grep -qw "$target" "$scratch/targets" && fail "$target is made without its toolkit"
done
for target in scrview scrconv scrview_bench_convert convert_test; do
  grep -qw "$target" "$scratch/targets" || fail "$target is missing"
done
finish
