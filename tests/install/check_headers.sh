#!/usr/bin/env bash
# Every installed header compiles on its own, without a warning, with nothing
# but the installed include directory: a program built against the libraries
# needs neither SDL's development files nor any header that is not installed.
#   check_headers.sh PREFIX CXX
source "$(dirname "$0")/common.sh"
prefix=$1
compiler=$2
include_dir=$prefix/include/scrview
make_scratch
mapfile -t headers < <(cd "$include_dir" && find . -name '*.h' | sed 's|^\./||' | sort)
[ ${#headers[@]} -gt 0 ] || fail "no headers under $include_dir"
# Each header in a file of its own, compiled four at a time; a failure keeps
# the compiler's first lines.
export include_dir compiler scratch
printf '%s\n' "${headers[@]}" | xargs -P4 -I{} sh -c '
  log=$scratch/$(echo "$1" | tr / _).log
  printf "#include \"%s\"\n" "$1" |
    "$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wshadow -Wconversion \
      -Wno-sign-conversion -Werror -I"$include_dir" -x c++ - >"$log" 2>&1 ||
    echo "$1" >>"$scratch/failed"
' sh {}
if [ -f "$scratch/failed" ]; then
  while IFS= read -r header; do
    fail "$header does not compile alone: $(head -3 "$scratch/$(echo "$header" | tr / _).log")"
  done <"$scratch/failed"
fi
finish
