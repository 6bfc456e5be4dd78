#!/usr/bin/env bash
# Makes the Debian package build/scrview_VERSION_ARCH.deb (or in $BUILD_DIR),
# and beside it the packages of the desktop plugins, scrview-NAME_VERSION_ARCH.deb,
# and of the Python module, python3-scrview_VERSION_ARCH.deb, when it is built:
# a build for the prefix /usr with Debian's build and hardening flags, in a
# build directory of its own, packed by CPack's DEB generator from the same
# install rules as `cmake --install`. Prints the package's path. Arguments
# are passed on to cmake's configuration; CMAKE_BUILD_PARALLEL_LEVEL limits
# the build's jobs (all cores by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out_dir=${BUILD_DIR:-$top/build}
build_dir=${PACKAGE_BUILD_DIR:-$out_dir/package}
"$top/scripts/install-deps.sh"
mkdir -p "$out_dir"
log=$build_dir.log

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Without -g: the package ships no debugging information.
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS | sed -E 's/(^| )-g( |$)/ /')"
ldflags=$(dpkg-buildflags --get LDFLAGS)
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
if ! { cmake -S "$top" -B "$build_dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
  -DSCRVIEW_BUILD_TESTS=OFF -DSCRVIEW_BUILD_BENCH=OFF "$@" &&
  cmake --build "$build_dir" -j"$jobs" &&
  rm -f "$build_dir"/scrview_*.deb "$build_dir"/scrview-*.deb "$build_dir"/python3-scrview_*.deb &&
  (cd "$build_dir" && cpack -G DEB); } >"$log" 2>&1; then
  cat "$log" >&2
  echo "package.sh: the package was not made (log: $log)" >&2
  exit 1
fi
deb=$(ls "$build_dir"/scrview_*.deb)
cp "$deb" "$out_dir/"
# The desktop plugins' packages go beside it: scrview-NAME_VERSION_ARCH.deb.
cp "$build_dir"/scrview-*.deb "$out_dir/"
if compgen -G "$build_dir/python3-scrview_*.deb" >/dev/null; then
  cp "$build_dir"/python3-scrview_*.deb "$out_dir/"
fi
echo "$out_dir/${deb##*/}"
