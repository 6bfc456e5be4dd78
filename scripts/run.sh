#!/usr/bin/env bash
# Installs what is missing, builds, and starts scrview. Without arguments it
# runs the slide show over the sample pictures (Enter opens the file chooser,
# any other key ends); with arguments it runs scrview with them in the
# current directory.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
scrview=${BUILD_DIR:-$top/build}/viewer/scrview
if [ $# -eq 0 ]; then
  cd "$top/samples"
  exec "$scrview"
fi
exec "$scrview" "$@"
