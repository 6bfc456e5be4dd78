#!/usr/bin/env bash
# examples/consumer, a separate CMake project, finds the installed package,
# builds against it and runs headless: the list it draws answers the keys.
#   check_consumer.sh PREFIX CONSUMER_SOURCE BUILD_DIR CXX [FLAGS]
source "$(dirname "$0")/common.sh"
prefix=$1
source_dir=$2
build_dir=$3
compiler=$4
flags=${5:-}
build_consumer "$source_dir" "$prefix" "$build_dir" "$compiler" "$flags" || finish
rows=(
  "Enter|Praha"
  "Down|Down|Enter|Ostrava"
  "End|Enter|Hradec Králové"
  "Down|Esc|none"
)
for row in "${rows[@]}"; do
  expected=${row##*|}
  keys=${row%|*}
  keys=${keys//|/ }
  actual=$("$build_dir/scrview_consumer" --headless --keys "$keys" --screenshot "$build_dir/list.png")
  status=$?
  [ "$status" -eq 0 ] || fail "keys '$keys': status $status"
  [ "$actual" = "$expected" ] || fail "keys '$keys': picked '$actual', expected '$expected'"
done
[ "$(png_size "$build_dir/list.png")" = "640 350" ] || fail "no screenshot of the list"

# --help and --version are answered, not run; an unknown option points to
# the program's own --help.
help=$("$build_dir/scrview_consumer" --help 2>&1)
status=$?
[ "$status" = 0 ] || fail "--help: status $status: $help"
grep -q "^usage: scrview_consumer" <<<"$help" || fail "--help: no usage line: $help"
grep -q -- "--headless" <<<"$help" || fail "--help: the host options are not named: $help"
version=$("$build_dir/scrview_consumer" --version 2>&1)
[ "$?" = 0 ] && grep -q "^scrview [0-9.]*$" <<<"$version" || fail "--version: $version"
bogus=$("$build_dir/scrview_consumer" --bogus 2>&1)
status=$?
[ "$status" = 2 ] || fail "--bogus: status $status"
grep -qF "scrview_consumer --help" <<<"$bogus" || fail "--bogus: does not point to its --help: $bogus"

# Without the development files of a package that the libraries link, scrview
# is not found, and the message names the Debian package that brings them.
config=$(find "$prefix" -name scrviewConfig.cmake -print -quit)
dependencies=$(sed -n 's/^_scrview_find_dependency(\([^ ]*\) \([^ ]*\))$/\1 \2/p' "$config")
[ "$(grep -c '^_scrview_find_dependency(' "$config")" = "$(grep -c . <<<"$dependencies")" ] ||
  fail "unreadable dependency lines in $config"
while read -r package debian_package; do
  [ -n "$package" ] || continue
  output=$(cmake -S "$source_dir" -B "$build_dir-without-$package" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_DISABLE_FIND_PACKAGE_"$package"=ON 2>&1)
  status=$?
  rm -rf "$build_dir-without-$package"
  [ "$status" -ne 0 ] || fail "without $package the consumer configures"
  grep -q "apt install $debian_package" <<<"$output" ||
    fail "without $package the message does not name $debian_package: $output"
done <<<"$dependencies"
finish
