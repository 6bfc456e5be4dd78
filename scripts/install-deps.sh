#!/usr/bin/env bash
# Installs the Debian packages that building and testing scrview need,
# and only those that are missing.
set -euo pipefail
packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev clang-format libsdl2-image-dev libjpeg-dev libstb-dev)
# The man pages are written with scdoc and checked with man and groff; the
# checks of the installed tree use these small tools.
packages+=(scdoc desktop-file-utils libxml2-utils shared-mime-info libglib2.0-bin man-db groff-base)
# The Debian package (scripts/package.sh and its test): CPack's DEB generator
# uses dpkg-shlibdeps, dpkg-buildflags and file; the test checks it with lintian.
packages+=(dpkg-dev file lintian)
# A virtual X server, for the test that opens the window of an installed tree.
packages+=(xvfb xauth x11-utils)
if [ "${SCRVIEW_WITH_FONTSRC:-0}" = 1 ]; then packages+=(xfonts-terminus); fi
# Clang with libFuzzer's runtime for the fuzz entries, which CI runs.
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
