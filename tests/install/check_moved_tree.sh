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
# by its title; then the check ends the viewer. The script ends with 3 when
# no window came.
cp "$samples/TESTCARD.SCR" "$scratch/TESTCARD.SCR"
cat >"$scratch/window.sh" <<'SCRIPT'
scrview=$1
dir=$2
cd "$dir" || exit 1
"$scrview" --mute TESTCARD.SCR 2>"$dir/window.err" &
pid=$!
for _ in $(seq 200); do
  if xwininfo -root -tree 2>/dev/null | grep -q 'TESTCARD.SCR'; then
    kill "$pid"
    wait "$pid"
    exit 0
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null
wait "$pid"
exit 3
SCRIPT
# A display of its own: Xvfb picks a free number and tells it, so that no
# other X server starting at the same time can take it.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.err" 2>&1 &
xvfb=$!
if read -r -t 10 -u "$display_fd" number; then
  DISPLAY=:$number bash "$scratch/window.sh" "$tree/bin/scrview" "$scratch"
  status=$?
else
  status=1
fi
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
case $status in
  0) ;;
  3) fail "scrview of the moved tree opened no window: $(cat "$scratch/window.err")" ;;
  *) fail "no X server: $(cat "$scratch/xvfb.err")" ;;
esac
finish
