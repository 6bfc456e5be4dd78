#!/usr/bin/env bash
# An installed tree works wherever it is put: copied away from the prefix it
# was installed into and moved once more, its scrview opens a window (under
# a virtual X server) and its scrconv reads a PNG file, both through the
# modules that they find beside the tree's own programs.
#   check_moved_tree.sh PREFIX SAMPLES_DIR PNG_FILE
source "$(dirname "$0")/common.sh"
need_tool Xvfb xwininfo
prefix=$1
samples=$2
png=$3
make_scratch
cp -a "$prefix" "$scratch/installed"
mv "$scratch/installed" "$scratch/moved"
tree=$scratch/moved

# scrconv: a PNG file needs the image module.
if [ -x "$tree/bin/scrconv" ]; then
  report=$("$tree/bin/scrconv" "$png" "$scratch/from-png.SCR" 2>&1) ||
    fail "scrconv of the moved tree cannot read $png: $report"
  [ "$(stat -c %s "$scratch/from-png.SCR" 2>/dev/null)" = 112016 ] ||
    fail "scrconv of the moved tree wrote no SCR picture"
fi

# scrview: the window module. The window is there once the X server lists it
# by its title; then the check ends the viewer.
cp "$samples/TESTCARD.SCR" "$scratch/TESTCARD.SCR"
(cd "$scratch" && opens_window TESTCARD.SCR "$tree/bin/scrview" --mute TESTCARD.SCR)
status=$?
case $status in
  0) ;;
  3) fail "scrview of the moved tree opened no window: $(cat "$scratch/window.err")" ;;
  *) fail "no X server: $(cat "$scratch/xvfb.err")" ;;
esac
finish
