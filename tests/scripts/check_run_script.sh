#!/usr/bin/env bash
# scripts/run.sh with arguments runs the built scrview with them in the
# current directory, and leaves nothing behind in the temporary directory.
#   check_run_script.sh SOURCE_DIR BUILD_DIR
source "$(dirname "$0")/../install/common.sh"
top=$1
build_dir=$2
make_scratch
mkdir "$scratch/tmp" "$scratch/here"
cp "$top/samples/TESTCARD.SCR" "$scratch/here/"
rows=(
  "--version|scrview [0-9.]*"
  "--headless --keys Esc TESTCARD.SCR|"
)
for row in "${rows[@]}"; do
  args=${row%%|*}
  expected=${row#*|}
  read -ra words <<<"$args"
  out=$(cd "$scratch/here" && TMPDIR=$scratch/tmp BUILD_DIR=$build_dir "$top/scripts/run.sh" "${words[@]}" 2>"$scratch/err")
  status=$?
  [ "$status" = 0 ] || fail "run.sh $args: status $status: $(cat "$scratch/err")"
  grep -qx -- "$expected" <<<"$out" || fail "run.sh $args: printed '$out', expected '$expected'"
  left=$(ls -A "$scratch/tmp")
  [ -z "$left" ] || fail "run.sh $args left in the temporary directory: $left"
  rm -rf "${scratch:?}/tmp/"*
done
finish
