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

# lintian: no errors; every warning is explained in the README.
# Its temporary files go into the work directory, not the system's.
mkdir -p "$work/tmp"
report=$(TMPDIR=$work/tmp lintian "$deb" 2>&1 | grep -v 'running with root privileges')
while IFS= read -r line; do
  case $line in
    E:*) fail "lintian: $line" ;;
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
# toolkit's directory, lintian-clean, linking its toolkit and no more.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
arch=$(dpkg --print-architecture)
rows=(
  "scrview-pixbuf-loader gdk-pixbuf-2.0/2.10.0/loaders/libpixbufloader-scr.so libgdk-pixbuf-2.0-0"
  "scrview-qt5-imageformat qt5/plugins/imageformats/scrview-scr.so libqt5gui5"
)
for row in "${rows[@]}"; do
  read -r package plugin toolkit <<<"$row"
  plugin_deb=$(dirname "$deb")/${package}_${version}_$arch.deb
  [ -f "$plugin_deb" ] || { fail "no package ${plugin_deb##*/}"; continue; }
  dpkg-deb -c "$deb" | grep -q "$plugin" && fail "scrview's package holds $plugin"
  dpkg-deb -x "$plugin_deb" "$work/$package"
  [ -f "$work/$package/usr/lib/$multiarch/$plugin" ] ||
    fail "$package has no usr/lib/$multiarch/$plugin"
  [ -f "$work/$package/usr/share/doc/$package/copyright" ] || fail "$package has no copyright file"
  plugin_depends=$(dpkg-deb -f "$plugin_deb" Depends)
  grep -q "$toolkit" <<<"$plugin_depends" || fail "$package does not depend on $toolkit"
  grep -q "libsdl2" <<<"$plugin_depends" && fail "$package depends on SDL: $plugin_depends"
  while IFS= read -r line; do
    case $line in
      E:* | W:*) fail "lintian on $package: $line" ;;
    esac
  done < <(lintian "$plugin_deb" 2>&1)
done
grep -qE "libqt5|libgdk-pixbuf" <<<"$depends" && fail "scrview depends on a toolkit: $depends"
finish
