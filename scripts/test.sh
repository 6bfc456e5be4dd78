#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, the browser's too.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$@"
jobs=$(nproc 2>/dev/null || echo 2)
# The tests get a temporary directory of their own, private (mode 0700) as
# libpam-tmpdir makes root's, and must leave it empty.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/scrview-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export TMPDIR=$tmp
ctest --test-dir "${BUILD_DIR:-$top/build}" --output-on-failure -j"$jobs"
# The page in headless chromium against this build's binaries; once only, not
# again for the sanitizer build (SCRVIEW_WEB_TESTS=0 leaves it out).
case " ${PRESET:-default} $* " in
  " sanitize "* | *SCRVIEW_SANITIZE=ON*) ;;
  *)
    if [ "${SCRVIEW_WEB_TESTS:-1}" = 1 ]; then
      BUILD_DIR=${BUILD_DIR:-$top/build} "$top/scripts/web.sh" test
    fi
    ;;
esac
left=$(ls -A "$tmp" | tr '\n' ' ')
if [ -n "$left" ]; then
  echo "test.sh: the tests left in their temporary directory: $left" >&2
  exit 1
fi
