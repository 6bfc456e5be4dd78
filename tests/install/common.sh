# Helpers of the checks of the installed tree.
# shellcheck shell=bash
set -uo pipefail
failures=0

# Skips the check (ctest's SKIP_RETURN_CODE) when a tool is missing.
need_tool() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
  done
}

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
  exit 0
}

# A temporary directory that is removed when the check ends.
make_scratch() {
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  # Qt makes a runtime directory in the temporary one when none is set.
  export XDG_RUNTIME_DIR=$scratch/run
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# "WIDTH HEIGHT" of a PNG file, from its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d %d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

# A MIME database of the system's types and the installed scrview.xml (its
# path is $1) in $scratch/share, as GLib alone sees it; make_scratch first.
make_mime_database() {
  mkdir -p "$scratch/share/mime/packages" "$scratch/home"
  cp /usr/share/mime/packages/freedesktop.org.xml "$1" "$scratch/share/mime/packages/"
  local report
  report=$(XDG_DATA_DIRS=$scratch/share XDG_DATA_HOME=$scratch/home \
    update-mime-database "$scratch/share/mime" 2>&1) || fail "update-mime-database: $report"
  [ -z "$report" ] || fail "update-mime-database: $report"
}

# The type that the database of make_mime_database gives the file $1.
content_type() {
  XDG_DATA_DIRS=$scratch/share XDG_DATA_HOME=$scratch/home \
    gio info -a standard::content-type "$1" 2>&1 | sed -n 's/^ *standard::content-type: //p'
}

# Configures and builds the CMake project $1 against the installed tree $2 in
# the build directory $3, with the compiler $4 and the flags $5; prints the
# log and fails when it does not.
build_consumer() {
  local log=$3.log
  rm -rf "$3"
  if ! cmake -S "$1" -B "$3" -DCMAKE_PREFIX_PATH="$2" -DCMAKE_CXX_COMPILER="$4" \
    -DCMAKE_CXX_FLAGS="$5" -DCMAKE_EXE_LINKER_FLAGS="$5" >"$log" 2>&1; then
    cat "$log"
    fail "$1 does not configure against $2"
    return 1
  fi
  if ! cmake --build "$3" -j4 >"$log" 2>&1; then
    cat "$log"
    fail "$1 does not build against $2"
    return 1
  fi
}

# Starts an X server of the check's own: sets x_display to its display
# (":N") and x_server to its process id; fails when none started (its
# messages are in $scratch/xvfb.err). make_scratch first, stop_x_server at
# the end. Xvfb picks a free display number and tells it, so that no other
# X server starting at the same time can take it; -noreset keeps it from
# resetting when its last client leaves, which drops a client that connects
# meanwhile.
start_x_server() {
  local display_fd number
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp -noreset \
    >"$scratch/xvfb.err" 2>&1 &
  x_server=$!
  x_display=
  if read -r -t 10 -u "$display_fd" number; then x_display=:$number; fi
  exec {display_fd}>&-
  [ -n "$x_display" ]
}

stop_x_server() {
  kill "$x_server" 2>/dev/null
  wait "$x_server" 2>/dev/null
}

# Runs the program "$2..." under an X server of its own until the X server
# lists a window whose title holds $1, then ends it. Ends with 0 when the
# window came, 3 when none came (the program's standard error is in
# $scratch/window.err) and 1 when no X server started ($scratch/xvfb.err);
# make_scratch first.
opens_window() {
  local title=$1 status=1
  shift
  if start_x_server; then
    (
      export DISPLAY=$x_display
      wait_for_window "$title" "$@"
    )
    status=$?
  fi
  stop_x_server
  return "$status"
}

# The part of opens_window on the X server of $DISPLAY.
wait_for_window() {
  local title=$1 pid windows
  shift
  "$@" >"$scratch/window.out" 2>"$scratch/window.err" &
  pid=$!
  for _ in $(seq 200); do
    windows=$(xwininfo -root -tree 2>/dev/null)
    if grep -qF "$title" <<<"$windows"; then
      kill "$pid"
      wait "$pid"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  wait "$pid"
  return 3
}
