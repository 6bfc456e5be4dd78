#!/usr/bin/env bash
# Installs the Debian packages that building and testing scrview need,
# and only those that are missing. With --run, only those that building and
# running the programs need (scripts/run.sh): no test, benchmark or plugin
# tools.
set -euo pipefail
run_only=false
if [ "${1:-}" = --run ]; then run_only=true; fi
packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libjpeg-dev libstb-dev libdeflate-dev)
# scrconv's image decoders, made for files from anywhere.
packages+=(libspng-dev libgif-dev libwebp-dev libtiff-dev)
if ! $run_only; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang-format)
  # The man pages are written with scdoc and checked with man and groff; the
  # checks of the installed tree use these small tools.
  packages+=(scdoc desktop-file-utils libxml2-utils shared-mime-info libglib2.0-bin man-db groff-base)
  # The Debian package (scripts/package.sh and its test): CPack's DEB generator
  # uses dpkg-shlibdeps, dpkg-buildflags and file; the test checks it with lintian.
  packages+=(dpkg-dev file lintian)
  # A virtual X server, for the test that opens the window of an installed tree.
  packages+=(xvfb xauth x11-utils)
  # The desktop plugins: gdk-pixbuf and Qt 5 to build them; their tests run
  # gdk-pixbuf-thumbnailer, and eog and a Qt viewer on the virtual X screen,
  # which imagemagick photographs.
  packages+=(libgdk-pixbuf-2.0-dev libgdk-pixbuf2.0-bin qtbase5-dev eog imagemagick)
  # The GIMP plug-in: libgimp2.0-dev to build it, and GIMP, whose batch mode
  # its tests run.
  packages+=(libgimp2.0-dev gimp)
  # KDE's thumbnails: the KIO thumbnail plugin builds on KF5's KIO.
  packages+=(libkf5kio-dev)
  # The Python module and its Pillow plugin: Python's headers, pybind11, and
  # Pillow for the plugin's tests.
  packages+=(python3-dev python3-pybind11 python3-pil)
  # The console font that tools/fontgen makes the fonts from, and python3 that
  # runs it: a test checks that the committed fonts are what it makes.
  packages+=(xfonts-terminus python3)
  # bench/scrconv_memory.sh makes its photographs with ImageMagick and its
  # hostile files with Python; bench/scr_to_png.sh times with hyperfine,
  # compares with optipng and makes SCR pictures of mate-backgrounds' photographs,
  # and of the grey ones of python3-skimage and plasma-workspace-wallpapers
  # (installed for the quality benchmark below).
  if [ "${SCRVIEW_WITH_BENCH:-0}" = 1 ]; then
    packages+=(python3 hyperfine optipng mate-backgrounds)
  fi
  # bench/picture_quality.py measures with butteraugli and Python's numpy,
  # scipy and scikit-image, beside ImageMagick, over pictures that these
  # packages ship; rsvg-convert renders the drawings in SVG.
  if [ "${SCRVIEW_WITH_BENCH:-0}" = 1 ]; then
    packages+=(butteraugli imagemagick librsvg2-bin python3-numpy python3-scipy python3-skimage
      python3-pil gnome-backgrounds plasma-workspace-wallpapers mate-backgrounds desktop-base
      kdegames-mahjongg-data-kf5)
  fi
  # Clang with libFuzzer's runtime for the fuzz entries, which CI runs.
  if [ "${SCRVIEW_WITH_FUZZ:-0}" = 1 ] || [ "${CI:-}" = true ]; then packages+=(clang libclang-rt-14-dev); fi
  # The browser build and its tests (scripts/web.sh): Debian's emscripten with
  # its WebAssembly optimiser, libdeflate's source package (apt-get source needs
  # dpkg-dev), the header-only resampler, brotli for the site's compressed
  # copies, chromium and firefox-esr for the tests, unzip that reads their
  # archives back, and node; npm only where no npm is there (Debian's
  # conflicts with node's own).
  if [ "${SCRVIEW_WITH_WEB:-0}" = 1 ]; then
    packages+=(emscripten binaryen dpkg-dev libstb-dev brotli chromium firefox-esr unzip nodejs)
    command -v npm >/dev/null || packages+=(npm)
  fi
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi

# As root, or through sudo; without either, say what to install and how.
as_root=()
if [ "$(id -u)" != 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    {
      echo "install-deps.sh: these Debian packages are missing: ${missing[*]}"
      echo "Install them as root, for instance with"
      echo "  su -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'"
      echo "and start the script again."
    } >&2
    exit 1
  fi
  as_root=(sudo)
  # The password, if sudo asks for one, before apt-get's output goes to the log.
  sudo -v
fi

# apt-get's output goes to a log, after the output of the installs before
# (scripts/test.sh makes two); the terminal gets one line, which says how
# many packages were asked for and what apt-get installed and upgraded for
# them.
top=$(cd "$(dirname "$0")/.." && pwd)
log_dir=${BUILD_DIR:-$top/build}
mkdir -p "$log_dir"
log=$log_dir/install-deps.log
before=0
if [ -f "$log" ]; then before=$(wc -l <"$log"); fi
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
printf 'install-deps.sh: installing %d Debian packages (apt-get log: %s) ...' "${#missing[@]}" "$log" >&2
status=0
{
  echo "install-deps.sh: installing ${missing[*]}"
  "${apt_get[@]}" update && "${apt_get[@]}" install -y --no-install-recommends "${missing[@]}"
} >>"$log" 2>&1 || status=1
this_install() { tail -n +"$((before + 1))" "$log"; }
# apt-get's summary: "U upgraded, N newly installed, R to remove and K not upgraded."
summary=$(this_install | sed -n 's/^\([0-9]*\) upgraded, \([0-9]*\) newly installed.*/\2 \1/p' | tail -n 1)
if [ "$status" != 0 ]; then
  echo " failed" >&2
  this_install | tail -n 20 >&2
  echo "install-deps.sh: apt-get failed; its whole output is in $log" >&2
  exit 1
fi
if [ -n "$summary" ]; then
  read -r installed upgraded <<<"$summary"
  echo " done (apt-get: $installed installed, $upgraded upgraded)" >&2
else
  echo " done" >&2
fi
