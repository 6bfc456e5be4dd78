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
# firefox-esr, libdeflate's source package) and from npm through
# web/tests/package-lock.json.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
web_dir=${WEB_BUILD_DIR:-$top/build-web}
command=${1:-build}

SCRVIEW_WITH_WEB=1 "$top/scripts/install-deps.sh"
# emcc's JS optimiser finds Debian's acorn here.
export NODE_PATH=/usr/share/nodejs

# libdeflate for WebAssembly, from the Debian source package of the
# libdeflate that the desktop build links, so that both write the same PNG
# bytes. The machine's own apt sources, as deb-src, in a private apt state
# under build-web/apt.
fetch_libdeflate() {
  [ -f "$web_dir/libdeflate-src/lib/deflate_compress.c" ] && return
  local apt=$web_dir/apt
  rm -rf "$apt" && mkdir -p "$apt/sources" "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/get"
  if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
    cat /etc/apt/sources.list.d/*.sources | sed 's/^Types:.*/Types: deb-src/' >"$apt/sources/deb-src.sources"
  fi
  grep -hE '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed 's/^deb /deb-src /' >"$apt/sources/deb-src.list" || true
  local options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources"
                 -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache"
                 -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
  apt-get "${options[@]}" update -qq
  local version
  version=$(dpkg-query -W -f='${source:Version}' libdeflate0)
  (cd "$apt/get" && apt-get "${options[@]}" source -qq "libdeflate=$version" >/dev/null)
  local tree
  tree=$(find "$apt/get" -mindepth 1 -maxdepth 1 -type d -name 'libdeflate-*' | head -1)
  [ -f "$tree/lib/deflate_compress.c" ] || { echo "web.sh: no libdeflate source in $apt/get" >&2; exit 1; }
  rm -rf "$web_dir/libdeflate-src" && mv "$tree" "$web_dir/libdeflate-src"
}

# The preset web of CMakePresets.json: emscripten's toolchain, as emcmake
# gives it.
build() {
  fetch_libdeflate
  cmake -S "$top" --preset web -B "$web_dir" -DSCRVIEW_DEFLATE_SOURCE="$web_dir/libdeflate-src" \
    >/dev/null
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
