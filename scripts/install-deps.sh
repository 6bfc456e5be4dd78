#!/usr/bin/env bash
# Installs the Debian packages that building and testing scrview need,
# and only those that are missing.
set -euo pipefail
packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev clang-format libjpeg-dev libstb-dev)
# scrconv's image decoders, made for files from anywhere.
packages+=(libspng-dev libgif-dev libwebp-dev libtiff-dev)
# The man pages are written with scdoc; the checks of the installed tree use
# these small tools (each check is skipped without its tool).
packages+=(scdoc desktop-file-utils libxml2-utils shared-mime-info libglib2.0-bin man-db)
# scripts/package.sh: CPack's DEB generator uses dpkg-shlibdeps and dpkg-buildflags.
if [ "${SCRVIEW_WITH_PACKAGE:-0}" = 1 ] || [ "${CI:-}" = true ]; then packages+=(dpkg-dev); fi
# CI checks the package with lintian, which is large.
if [ "${CI:-}" = true ]; then packages+=(lintian); fi
# Optional extras for CI: a virtual X server for the window checks.
if [ "${SCRVIEW_WITH_XVFB:-0}" = 1 ]; then packages+=(xvfb xauth); fi
if [ "${SCRVIEW_WITH_FONTSRC:-0}" = 1 ]; then packages+=(xfonts-terminus); fi
# bench/scrconv_memory.sh makes its photographs with ImageMagick and its
# hostile files with Python.
if [ "${SCRVIEW_WITH_BENCH:-0}" = 1 ]; then packages+=(imagemagick python3 hyperfine); fi
# and clang with libFuzzer's runtime for the fuzz entries, which CI runs.
if [ "${SCRVIEW_WITH_FUZZ:-0}" = 1 ] || [ "${CI:-}" = true ]; then packages+=(clang libclang-rt-14-dev); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "installing: ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
