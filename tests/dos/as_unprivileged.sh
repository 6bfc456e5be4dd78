#!/bin/sh
# Runs a test program as an unprivileged user: as nobody when started by root,
# with a temporary directory that nobody can reach (root's own may be private).
if [ "$(id -u)" != 0 ]; then
  exec "$@"
fi
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }
temp=${TMPDIR:-/tmp}
if ! as_nobody test -w "$temp" -a -x "$temp"; then
  temp=$(mktemp -d /tmp/scrview-unprivileged.XXXXXX) || exit 1
  chown 65534:65534 "$temp"
  status=0
  TMPDIR=$temp as_nobody "$@" || status=$?
  rm -rf "$temp"
  exit "$status"
fi
TMPDIR=$temp exec setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"
