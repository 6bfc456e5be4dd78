#!/usr/bin/env bash
# scrview in the browser.
#   scripts/web.sh [build]      builds the page into build-web/site/, every
#                               file with its gzip and brotli copy
#   scripts/web.sh serve [PORT] serves it on http://127.0.0.1:PORT/ (8000),
#                               the copies to browsers that take them
#   scripts/web.sh test         builds it and runs the browser tests (chromium
#                               and firefox-esr) against the desktop build in
#                               $BUILD_DIR (build/)
# Everything comes from Debian (emscripten, binaryen, brotli, chromium,
# firefox-esr, the source packages of libdeflate and of the decoders'
# libraries) and from npm through web/tests/package-lock.json.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
web_dir=${WEB_BUILD_DIR:-$top/build-web}
command=${1:-build}

SCRVIEW_WITH_WEB=1 "$top/scripts/install-deps.sh"
# emcc's JS optimiser finds Debian's acorn here.
export NODE_PATH=/usr/share/nodejs

# The C libraries of the page for WebAssembly, each from the Debian source
# package of the library that the desktop build links, so that both write the
# same PNG bytes and decode images alike: libdeflate for the PNG files it
# writes, and the decoders' libraries with the zlib that libspng and libtiff
# need. The machine's own apt sources, as deb-src, in a private apt state
# under build-web/apt.
apt_state=$web_dir/apt
apt_options=()
private_apt() {
  [ ${#apt_options[@]} -gt 0 ] && return
  rm -rf "$apt_state" &&
    mkdir -p "$apt_state/sources" "$apt_state/lists/partial" "$apt_state/cache/archives/partial"
  if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
    cat /etc/apt/sources.list.d/*.sources | sed 's/^Types:.*/Types: deb-src/' \
      >"$apt_state/sources/deb-src.sources"
  fi
  grep -hE '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed 's/^deb /deb-src /' >"$apt_state/sources/deb-src.list" || true
  apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_state/sources"
               -o Dir::State::Lists="$apt_state/lists" -o Dir::Cache="$apt_state/cache"
               -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
  apt-get "${apt_options[@]}" update -qq
}

# fetch_source BINARY SOURCE FILE: the source tree of binary package BINARY's
# exact version (Debian's patches applied) as build-web/SOURCE-src, unless
# it is there already with FILE in it.
fetch_source() {
  local binary=$1 source=$2 file=$3
  [ -f "$web_dir/$source-src/$file" ] && return
  private_apt
  local version get=$apt_state/get/$source
  version=$(dpkg-query -W -f='${source:Version}' "$binary")
  rm -rf "$get" && mkdir -p "$get"
  (cd "$get" && apt-get "${apt_options[@]}" source -qq "$source=$version" >/dev/null)
  local tree
  tree=$(find "$get" -mindepth 1 -maxdepth 1 -type d | head -1)
  [ -n "$tree" ] && [ -f "$tree/$file" ] ||
    { echo "web.sh: no $source source in $get" >&2; exit 1; }
  rm -rf "${web_dir:?}/$source-src" && mv "$tree" "$web_dir/$source-src"
}

fetch_sources() {
  fetch_source libdeflate0 libdeflate lib/deflate_compress.c
  fetch_source libjpeg62-turbo libjpeg-turbo jdapimin.c
  fetch_source libspng0 libspng spng/spng.c
  fetch_source libgif7 giflib dgif_lib.c
  fetch_source libwebp7 libwebp src/dec/webp_dec.c
  fetch_source libtiff6 tiff libtiff/tif_open.c
  fetch_source zlib1g zlib inflate.c
}

# The preset web of CMakePresets.json: emscripten's toolchain, as emcmake
# gives it.
build() {
  fetch_sources
  cmake -S "$top" --preset web -B "$web_dir" -DSCRVIEW_DEFLATE_SOURCE="$web_dir/libdeflate-src" \
    -DSCRVIEW_JPEG_SOURCE="$web_dir/libjpeg-turbo-src" -DSCRVIEW_SPNG_SOURCE="$web_dir/libspng-src" \
    -DSCRVIEW_GIF_SOURCE="$web_dir/giflib-src" -DSCRVIEW_WEBP_SOURCE="$web_dir/libwebp-src" \
    -DSCRVIEW_TIFF_SOURCE="$web_dir/tiff-src" -DSCRVIEW_ZLIB_SOURCE="$web_dir/zlib-src" >/dev/null
  cmake --build "$web_dir" -j"${WEB_JOBS:-5}"
}

node_modules() {
  local tests=$top/web/tests
  if [ ! -f "$tests/node_modules/.package-lock.json" ] ||
     [ "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]; then
    (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

case $command in
  build)
    build
    echo "the page is in $web_dir/site/ (scripts/web.sh serve)"
    ;;
  serve)
    [ -f "$web_dir/site/scrview.wasm" ] || build
    exec node --no-experimental-fetch "$top/web/serve.mjs" "$web_dir/site" "${2:-8000}"
    ;;
  test)
    build
    node_modules
    # In an emptied environment, as in a fresh root or a container (no LANG
    # above all): only where the programs, home and the temporary directory
    # are, and what the tests are told.
    environment=(PATH="$PATH" HOME="$HOME" SCRVIEW_SITE="$web_dir/site"
                 SCRVIEW_NATIVE_BUILD="${BUILD_DIR:-$top/build}")
    for name in TMPDIR SCRVIEW_CHROMIUM; do
      if [ -n "${!name:-}" ]; then environment+=("$name=${!name}"); fi
    done
    env -i "${environment[@]}" \
      node --no-experimental-fetch --test --test-concurrency=1 "$top"/web/tests/*.test.mjs
    ;;
  *)
    echo "usage: scripts/web.sh [build | serve [PORT] | test]" >&2
    exit 2
    ;;
esac
