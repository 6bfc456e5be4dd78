#!/usr/bin/env bash
# A program of one's own opens its window through the window module of the
# installed tree that it is built against, wherever that tree is: examples/
# consumer, built against a copy of the tree at a prefix other than the
# configured one, opens its window (under a virtual X server); once the tree
# is moved and the program built again, it opens its window from the new place.
#   check_consumer_window.sh PREFIX CONSUMER_SOURCE CXX [FLAGS]
source "$(dirname "$0")/common.sh"
need_tool Xvfb xwininfo
prefix=$1
source_dir=$2
compiler=$3
flags=${4:-}
make_scratch
cp -a "$prefix" "$scratch/installed"
module=$(cd "$scratch/installed" && find . -name scrview-window.so -print -quit)
[ -n "$module" ] || fail "no window module in $prefix"
module_dir=$(dirname "${module#./}")

# Ends with the status of opens_window for the consumer built in $1.
consumer_window() {
  opens_window scrview_consumer "$1/scrview_consumer" --mute
}

check_window() {
  case $1 in
    0) ;;
    3) fail "$2: the consumer opened no window: $(cat "$scratch/window.err")" ;;
    *) fail "no X server: $(cat "$scratch/xvfb.err")" ;;
  esac
}

if build_consumer "$source_dir" "$scratch/installed" "$scratch/consumer" "$compiler" "$flags"; then
  consumer_window "$scratch/consumer"
  check_window $? "built against $scratch/installed"
fi

# Its module directory is compiled in: moved away, the tree is gone for the
# program built before (unless the configured prefix holds a module of its own).
mv "$scratch/installed" "$scratch/moved"
if [ -x "$scratch/consumer/scrview_consumer" ] && ! consumer_window "$scratch/consumer"; then
  grep -qF "$scratch/installed/$module_dir" "$scratch/window.err" ||
    fail "the consumer built before the move does not name its tree's module directory: $(cat "$scratch/window.err")"
fi

if build_consumer "$source_dir" "$scratch/moved" "$scratch/consumer-again" "$compiler" "$flags"; then
  consumer_window "$scratch/consumer-again"
  check_window $? "built against the moved tree $scratch/moved"
fi
finish
