#!/usr/bin/env bash
# The Debian package of scripts/package.sh: its name, dependencies on runtime
# libraries only, no lintian errors and no warning that the README does not
# explain, and programs that run from its files, modules and all, although
# they are not where the package puts them. It builds the whole program once
# more, as scripts/package.sh does on a fresh machine.
#   check_deb_package.sh SOURCE_DIR WORK_DIR
source "$(dirname "$0")/common.sh"
need_tool dpkg-deb dpkg-shlibdeps dpkg-buildflags cpack file lintian
top=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
deb=$(BUILD_DIR=$work PACKAGE_BUILD_DIR=$work/build "$top/scripts/package.sh") || {
  fail "scripts/package.sh failed"
  finish
}
version=$(sed -n 's/^project(scrview VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
[ "${deb##*/}" = "scrview_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package is named ${deb##*/}"

# Runtime libraries only: the C and C++ runtimes, SDL2 for the window,
# scrconv's decoders (libjpeg, libspng, giflib, libwebp and its demuxer,
# libtiff), and libdeflate
# for the PNG files that scrview and scrconv write.
depends=$(dpkg-deb -f "$deb" Depends)
IFS=',' read -ra items <<<"$depends"
for item in "${items[@]}"; do
  name=$(awk '{print $1}' <<<"$item")
  case $name in
    libc6 | libgcc-s1 | libstdc++6 | libsdl2-2.0-0 | libjpeg62-turbo | libspng0 | libgif7 | libwebp7 | libwebpdemux2 | libtiff6 | libdeflate0) ;;
    *) fail "unexpected dependency $name (Depends: $depends)" ;;
  esac
done
for needed in libsdl2-2.0-0 libjpeg62-turbo libspng0 libgif7 libwebp7 libwebpdemux2 libtiff6 libdeflate0; do
  grep -q "$needed" <<<"$depends" || fail "no dependency on $needed (Depends: $depends)"
done

# Programs built against the libraries need the development files of what
# they link: the package suggests every one that its scrviewConfig.cmake names.
suggests=$(dpkg-deb -f "$deb" Suggests)
dpkg-deb --fsys-tarfile "$deb" | tar -xO --wildcards '*/scrviewConfig.cmake' >"$work/config.cmake"
while read -r debian_package; do
  [ -n "$debian_package" ] || continue
  grep -qw -- "$debian_package" <<<"$suggests" ||
    fail "the package does not suggest $debian_package (Suggests: $suggests)"
done < <(sed -n 's/^_scrview_find_\(dependency\|pkg_config\)(.* \([^ ]*\))$/\2/p' "$work/config.cmake")

# lintian: no errors; every warning is explained in the README. Its
# temporary files go into the work directory, not the system's: it leaves
# some behind.
mkdir -p "$work/tmp"
# Nor, among its notes (-I), a binary that lacks a hardening measure.
report=$(TMPDIR=$work/tmp lintian -I "$deb" 2>&1 | grep -v 'running with root privileges')
while IFS= read -r line; do
  case $line in
    E:* | I:*\ hardening-*) fail "lintian: $line" ;;
    W:*)
      tag=$(awk '{print $3}' <<<"$line")
      grep -q -- "$tag" "$top/README.md" || fail "lintian warning not in the README: $line"
      ;;
  esac
done <<<"$report"

# The programs run from the package's files.
root=$work/root
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/scrview" --version >/dev/null || fail "scrview --version fails"
(cd "$top/samples" && "$root/usr/bin/scrview" --headless --keys "wait:1 Esc" --screenshot "$work/shot.png") ||
  fail "scrview of the package does not run the slide show"
[ "$(png_size "$work/shot.png" 2>/dev/null)" = "640 350" ] || fail "no screenshot from the packaged scrview"
if [ -x "$root/usr/bin/scrconv" ]; then
  "$root/usr/bin/scrconv" --thumbnail 128 "$top/samples/TESTCARD.SCR" "$work/thumb.png" ||
    fail "scrconv of the package does not make a thumbnail"
  # A PNG file needs the image module, which the program finds in its tree's
  # lib/MULTIARCH/scrview.
  report=$("$root/usr/bin/scrconv" "$top/tests/convert/fixtures/known.png" "$work/known.SCR" 2>&1) ||
    fail "scrconv of the package cannot read a PNG file: $report"
fi

# The desktop plugins, each in its package beside scrview's, in its
# toolkit's directory, lintian-clean (no hardening notes either), linking
# its toolkit and no more.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
arch=$(dpkg --print-architecture)
rows=(
  "scrview-pixbuf-loader $multiarch/gdk-pixbuf-2.0/2.10.0/loaders/libpixbufloader-scr.so libgdk-pixbuf-2.0-0"
  "scrview-qt5-imageformat $multiarch/qt5/plugins/imageformats/scrview-scr.so libqt5gui5"
)
# The GIMP plug-in where libgimp2.0-dev is, as the package's build finds it.
gimp_plug_ins=gimp/2.0/plug-ins
if pkg-config --exists gimp-2.0 gimpui-2.0; then
  rows+=("scrview-gimp-plugin $gimp_plug_ins/file-ega-scr/file-ega-scr libgimp2.0")
fi
# KDE's thumbnailer, where the package was made with it.
if [ -f "$(dirname "$deb")/scrview-kio-thumbnailer_${version}_$arch.deb" ]; then
  rows+=("scrview-kio-thumbnailer $multiarch/qt5/plugins/kf5/thumbcreator/scrview-scr-thumbnail.so libkf5kiogui5")
fi
for row in "${rows[@]}"; do
  read -r package plugin toolkit <<<"$row"
  plugin_deb=$(dirname "$deb")/${package}_${version}_$arch.deb
  [ -f "$plugin_deb" ] || { fail "no package ${plugin_deb##*/}"; continue; }
  dpkg-deb -c "$deb" | grep -q "$plugin" && fail "scrview's package holds $plugin"
  dpkg-deb -x "$plugin_deb" "$work/$package"
  [ -f "$work/$package/usr/lib/$plugin" ] || fail "$package has no usr/lib/$plugin"
  [ -f "$work/$package/usr/share/doc/$package/copyright" ] || fail "$package has no copyright file"
  plugin_depends=$(dpkg-deb -f "$plugin_deb" Depends)
  grep -q "$toolkit" <<<"$plugin_depends" || fail "$package does not depend on $toolkit"
  grep -q "libsdl2" <<<"$plugin_depends" && fail "$package depends on SDL: $plugin_depends"
  while IFS= read -r line; do
    case $line in
      E:* | W:* | I:*\ hardening-*) fail "lintian on $package: $line" ;;
    esac
  done < <(TMPDIR=$work/tmp lintian -I "$plugin_deb" 2>&1)
done
grep -qE "libqt5|libgdk-pixbuf|libgimp|libkf5" <<<"$depends" && fail "scrview depends on a toolkit: $depends"

# GIMP runs the packaged plug-in from its folder: a picture opens and
# exports as its own bytes.
if [ -d "$work/scrview-gimp-plugin" ] && command -v gimp >/dev/null; then
  bash "$top/tests/plugins/gimp_batch.sh" "$work/gimp" \
    "$(pkg-config --variable=gimplibdir gimp-2.0)/plug-ins" \
    "$work/scrview-gimp-plugin/usr/lib/$gimp_plug_ins" \
    "(let* ((image (car (gimp-file-load RUN-NONINTERACTIVE \"$top/samples/TESTCARD.SCR\" \"t\")))
            (drawable (car (gimp-image-get-active-drawable image))))
       (file-ega-scr-save RUN-NONINTERACTIVE image drawable \"$work/card.scr\" \"c\" 0 0)
       (gimp-image-delete image))" >"$work/gimp.log" 2>&1
  cmp -s "$work/card.scr" "$top/samples/TESTCARD.SCR" ||
    fail "GIMP does not open and export a picture with the packaged plug-in: $(cat "$work/gimp.log")"
fi

# KDE's thumbnailer makes thumbnails from the package's folder, found there
# as KIO finds it (SCRVIEW_KIO_TEST names the build tree's test of it).
if [ -d "$work/scrview-kio-thumbnailer" ] && [ -n "${SCRVIEW_KIO_TEST:-}" ]; then
  SCRVIEW_KIO_PLUGIN_PATH=$work/scrview-kio-thumbnailer/usr/lib/$multiarch/qt5/plugins \
    "$SCRVIEW_KIO_TEST" --gtest_filter='*AtTheSizeAskedFor' >"$work/kio.log" 2>&1 ||
    fail "the packaged KIO thumbnailer gives no thumbnail: $(cat "$work/kio.log")"
fi

# The Python module's package, made where Python's development files and
# pybind11 are installed, has checks of its own.
python_deb=$(dirname "$deb")/python3-scrview_${version}_$arch.deb
python_tools=true
for tool_package in python3-dev python3-pybind11; do
  dpkg-query -W -f='${Status}' "$tool_package" 2>/dev/null | grep -q 'install ok installed' || python_tools=false
done
if [ -f "$python_deb" ]; then
  bash "$top/tests/plugins/python/check_python_deb.sh" "$python_deb" "$deb" "$work/python3-scrview" \
    "$top/samples" || fail "python3-scrview: the checks above failed"
elif $python_tools; then
  fail "no package ${python_deb##*/}"
fi
finish
