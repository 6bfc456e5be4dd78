#!/usr/bin/env bash
# The package python3-scrview of scripts/package.sh: the Python package in
# Debian's folder of Python modules, depending on the Python it was built
# for and on runtime libraries only, lintian-clean, and working from a root
# it is unpacked into alone. Run by tests/install/check_deb_package.sh.
#   check_python_deb.sh PYTHON_DEB SCRVIEW_DEB WORK_DIR SAMPLES
source "$(dirname "$0")/../../install/common.sh"
deb=$1
scrview_deb=$2
work=$3
samples=$4
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
package_dir=usr/lib/python3/dist-packages/scrview
rm -rf "$work"
mkdir -p "$work/tmp"
root=$work/root
dpkg-deb -x "$deb" "$root"
for file in __init__.py pillow.py _scrview.pyi py.typed; do
  [ -f "$root/$package_dir/$file" ] || fail "python3-scrview has no $package_dir/$file"
done
compgen -G "$root/$package_dir/_scrview.cpython-*-linux-gnu.so" >/dev/null ||
  fail "python3-scrview has no $package_dir/_scrview.cpython-*-linux-gnu.so"
[ -f "$root/usr/share/doc/python3-scrview/copyright" ] || fail "python3-scrview has no copyright file"
dpkg-deb -c "$scrview_deb" | grep -q "dist-packages/scrview" && fail "scrview's package holds the Python module"

version=$("$python" -c 'import sys; print(*sys.version_info[:2])')
read -r major minor <<<"$version"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in "python3 (>= $major.$minor~)" "python3 (<< $major.$((minor + 1)))"; do
  grep -qF "$needed" <<<"$depends" || fail "python3-scrview does not depend on $needed (Depends: $depends)"
done
IFS=',' read -ra items <<<"$depends"
for item in "${items[@]}"; do
  name=$(awk '{print $1}' <<<"$item")
  case $name in
    python3 | python3:any | libc6 | libgcc-s1 | libstdc++6) ;;
    *) fail "python3-scrview: unexpected dependency $name (Depends: $depends)" ;;
  esac
done
[ "$(dpkg-deb -f "$deb" Recommends)" = python3-pil ] || fail "python3-scrview does not recommend python3-pil"

while IFS= read -r line; do
  case $line in
    E:* | W:*) fail "lintian on python3-scrview: $line" ;;
  esac
done < <(TMPDIR=$work/tmp lintian "$deb" 2>&1)

(cd "$work" && PYTHONPATH=$root/usr/lib/python3/dist-packages PYTHONDONTWRITEBYTECODE=1 PYTHONNOUSERSITE=1 \
  "$python" "$here/installed_smoke.py" "$root/usr/lib/python3/dist-packages" \
  "$samples/TESTCARD.SCR" "$work/saved.scr") || fail "the packaged module does not work"
finish
