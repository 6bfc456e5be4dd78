#!/usr/bin/env bash
# The Debian package of scripts/package.sh: its name, dependencies on runtime
# libraries only, no lintian errors and no warning that the README does not
# explain, and programs that run from its files. It builds the whole program
# once more, so it runs in CI (CI=true) or when SCRVIEW_TEST_PACKAGE=1.
#   check_deb_package.sh SOURCE_DIR WORK_DIR
source "$(dirname "$0")/common.sh"
if [ "${CI:-}" != true ] && [ "${SCRVIEW_TEST_PACKAGE:-0}" != 1 ]; then
  echo "skipped: the package is made in CI, or with SCRVIEW_TEST_PACKAGE=1"
  exit 77
fi
need_tool dpkg-deb dpkg-shlibdeps dpkg-buildflags cpack lintian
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
# libtiff), and zlib
# for the PNG files that scrview and scrconv write.
depends=$(dpkg-deb -f "$deb" Depends)
IFS=',' read -ra items <<<"$depends"
for item in "${items[@]}"; do
  name=$(awk '{print $1}' <<<"$item")
  case $name in
    libc6 | libgcc-s1 | libstdc++6 | libsdl2-2.0-0 | libjpeg62-turbo | libspng0 | libgif7 | libwebp7 | libwebpdemux2 | libtiff6 | zlib1g) ;;
    *) fail "unexpected dependency $name (Depends: $depends)" ;;
  esac
done
for needed in libsdl2-2.0-0 libjpeg62-turbo libspng0 libgif7 libwebp7 libwebpdemux2 libtiff6 zlib1g; do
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
report=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges')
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
fi
finish
