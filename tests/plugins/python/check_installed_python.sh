#!/usr/bin/env bash
# The installed Python package scrview: its files in the prefix's Python
# folder, working from there with Debian's Python, and from a fresh root
# that holds it alone (it links nothing of the tree); and the rest of the
# tree working on once it is removed.
#   check_installed_python.sh PREFIX PYTHON_DIR PYTHON SAMPLES LIBDIR [QT_VIEWER]
# (QT_VIEWER where the Qt plugin is built)
source "$(dirname "$0")/../../install/common.sh"
prefix=$1
python_dir=$2
python=$3
samples=$4
libdir=$5
qt_viewer=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
package=$prefix/$python_dir/scrview
for file in __init__.py pillow.py _scrview.pyi py.typed; do
  [ -f "$package/$file" ] || fail "missing $python_dir/scrview/$file"
done
compgen -G "$package/_scrview.cpython-*.so" >/dev/null || fail "missing $python_dir/scrview/_scrview.cpython-*.so"
make_scratch
if [ -n "${SCRVIEW_SANITIZER_PRELOAD:-}" ]; then
  export LD_PRELOAD=$SCRVIEW_SANITIZER_PRELOAD ASAN_OPTIONS=detect_leaks=0
fi

# The package below $1 at work, from a directory of its own.
python_works() {
  (cd "$scratch" && PYTHONPATH=$1 PYTHONDONTWRITEBYTECODE=1 PYTHONNOUSERSITE=1 \
    "$python" "$here/installed_smoke.py" "$1" "$samples/TESTCARD.SCR" "$scratch/saved.scr")
}
python_works "$prefix/$python_dir" || fail "the installed package does not work"

root=$scratch/root
mkdir -p "$root/$python_dir"
cp -a "$package" "$root/$python_dir/"
python_works "$root/$python_dir" || fail "the package does not work alone in a fresh root"

copy=$scratch/copy
cp -a "$prefix" "$copy"
rm -r "$copy/$python_dir/scrview"
{ "$copy/bin/scrview" --version >/dev/null &&
  "$copy/bin/scrconv" --thumbnail 64 "$samples/TESTCARD.SCR" "$scratch/own.png" &&
  [ "$(png_size "$scratch/own.png")" = "64 48" ]; } ||
  fail "without the Python package: scrview or scrconv do not work"
if [ -n "$qt_viewer" ]; then
  cp "$samples/TESTCARD.SCR" "$scratch/testcard.scr"
  QT_PLUGIN_PATH=$copy/$libdir/qt5/plugins QT_QPA_PLATFORM=offscreen "$qt_viewer" \
    "$scratch/testcard.scr" 0.1 >/dev/null 2>&1 ||
    fail "without the Python package: the Qt plugin does not read the picture"
fi
python_works "$copy/$python_dir" 2>/dev/null && fail "without the Python package: Python still finds it"
finish
