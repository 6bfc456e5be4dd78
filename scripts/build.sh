#!/usr/bin/env bash
# Configures and builds scrview into build/ (or the directory in $BUILD_DIR):
# everything, tests, benchmarks and plugins too, also in a build directory
# that scripts/run.sh configured for the programs alone; arguments after
# these override them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$top/build}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$top" -B "$build_dir" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  -DSCRVIEW_BUILD_TESTS=ON -DSCRVIEW_BUILD_BENCH=ON -DSCRVIEW_BUILD_PLUGINS=ON "$@" >/dev/null
cmake --build "$build_dir" -j"$jobs"
