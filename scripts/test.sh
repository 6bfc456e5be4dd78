#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$@"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "${BUILD_DIR:-$top/build}" --output-on-failure -j"$jobs"
