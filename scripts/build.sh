#!/usr/bin/env bash
# Configures and builds scrview into build/ (or the directory in $BUILD_DIR)
# with the preset default of CMakePresets.json: everything, tests,
# benchmarks and plugins too, also in a build directory that scripts/run.sh
# configured for the programs alone. $PRESET names another preset (sanitize,
# fuzz), $BUILD_TYPE another build type; arguments after these override
# them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$top/build}
jobs=$(nproc 2>/dev/null || echo 2)
options=()
if [ -n "${BUILD_TYPE:-}" ]; then options+=(-DCMAKE_BUILD_TYPE="$BUILD_TYPE"); fi
cmake -S "$top" --preset "${PRESET:-default}" -B "$build_dir" "${options[@]}" "$@" >/dev/null
cmake --build "$build_dir" -j"$jobs"
