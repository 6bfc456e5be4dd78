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
