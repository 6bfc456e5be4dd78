#!/bin/sh
# Runs a test program as an unprivileged user: as nobody when started by
# root, with a temporary directory of its own that nobody can reach (root's
# may be private, as libpam-tmpdir makes it: /tmp/user/0, mode 0700),
# removed when the program ends.
if [ "$(id -u)" != 0 ]; then
  exec "$@"
fi
nobody="setpriv --reuid=65534 --regid=65534 --clear-groups --"
base=${TMPDIR:-/tmp}
$nobody sh -c 'test -w "$1" && test -x "$1"' sh "$base" || base=/tmp
dir=$(mktemp -d "$base/scrview-nobody.XXXXXX") || exit 1
chown 65534:65534 "$dir" || exit 1
TMPDIR=$dir $nobody "$@"
status=$?
rm -rf "$dir"
exit "$status"
