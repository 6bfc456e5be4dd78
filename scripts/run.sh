#!/usr/bin/env bash
# Installs what is missing, builds, and starts scrview. Without arguments it
# runs the slide show over the sample pictures (Enter opens the file chooser,
# any other key ends); with arguments it runs scrview with them in the
# current directory. The build is quiet: nothing when it is up to date, one
# progress line while it builds, and the compiler's output only when it fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$top/build}
jobs=$(nproc 2>/dev/null || echo 2)
"$top/scripts/install-deps.sh" --run

# The build's output, shown only when it fails; kept in the build directory,
# since the script ends by becoming scrview and cleans up nothing after that.
mkdir -p "$build_dir"
log=$build_dir/run-build.log
progress() {
  if [ -t 2 ]; then printf '\r\033[Kbuilding scrview ... %s' "$1" >&2; fi
}
end_progress() {
  if [ -t 2 ]; then printf '\r\033[K' >&2; fi
}
give_up() {
  end_progress
  cat "$log" >&2
  echo "run.sh: the build failed" >&2
  exit 1
}

# A new build directory, or one configured before scrview_programs existed:
# configured for the programs alone (scripts/build.sh turns the rest on).
if ! grep -qs scrview_programs "$build_dir/Makefile" "$build_dir/build.ninja"; then
  progress "configuring"
  cmake -S "$top" -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DSCRVIEW_BUILD_TESTS=OFF -DSCRVIEW_BUILD_BENCH=OFF -DSCRVIEW_BUILD_PLUGINS=OFF >"$log" 2>&1 ||
    give_up
fi
# Only what running needs: the programs and the modules they load.
set +e
cmake --build "$build_dir" --target scrview_programs -j"$jobs" 2>&1 | tee "$log" | {
  building=0
  while IFS= read -r line; do
    case $line in
      *"Built target"* | *"Consolidate compiler"* | "") continue ;;
    esac
    if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
      progress "${BASH_REMATCH[1]}%"
    elif [ $building = 0 ]; then
      progress ""
    fi
    building=1
  done
  exit $building
}
statuses=("${PIPESTATUS[@]}")
set -e
if [ "${statuses[0]}" != 0 ]; then give_up; fi
if [ "${statuses[2]}" != 0 ]; then
  end_progress
  if [ ! -t 2 ]; then echo "built scrview" >&2; fi
fi

scrview=$build_dir/viewer/scrview
if [ $# -eq 0 ]; then
  cd "$top/samples"
  exec "$scrview"
fi
exec "$scrview" "$@"
