#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, the browser's too.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$@"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "${BUILD_DIR:-$top/build}" --output-on-failure -j"$jobs"
# The page in headless chromium against this build's binaries; once only, not
# again for the sanitizer build (SCRVIEW_WEB_TESTS=0 leaves it out).
case " $* " in
  *SCRVIEW_SANITIZE=ON*) ;;
  *)
    if [ "${SCRVIEW_WEB_TESTS:-1}" = 1 ]; then
      BUILD_DIR=${BUILD_DIR:-$top/build} "$top/scripts/web.sh" test
    fi
    ;;
esac
