#!/usr/bin/env bash
# A GTK program and a Qt program open an SCR picture and show it, on a
# virtual X screen: eog through the build tree's gdk-pixbuf loader, and a
# small Qt viewer through the Qt plugin. The picture is one colour over the
# whole screen (#FF0055, which neither program draws itself), so the X
# screen's pixels of that colour tell that it is up, and at what size.
#   check_desktop_viewers.sh LOADERS_CACHE QT_PLUGIN_PATH MIME_ROOT QT_VIEWER
source "$(dirname "$0")/../install/common.sh"
loaders_cache=$1
qt_plugin_path=$2
mime_root=$3
qt_viewer=$4
for tool in Xvfb eog import convert; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done
scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# A display of its own.
start_x_server || { stop_x_server; cat "$scratch/xvfb.err"; echo "FAIL: Xvfb did not start"; exit 1; }
pids+=("$x_server")
export DISPLAY=$x_display
export GDK_PIXBUF_MODULE_FILE=$loaders_cache QT_PLUGIN_PATH=$qt_plugin_path
# A sanitized build: the system's programs that load the plugins start
# with the sanitizer's runtime, and their own leaks are not ours.
if [ -n "${SCRVIEW_SANITIZER_PRELOAD:-}" ]; then
  export LD_PRELOAD=$SCRVIEW_SANITIZER_PRELOAD ASAN_OPTIONS=detect_leaks=0
fi
export XDG_DATA_DIRS=$mime_root:/usr/local/share:/usr/share
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_CACHE_HOME=$scratch/home/.cache
export XDG_RUNTIME_DIR=$scratch/run GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Every pixel attribute 15, in EGA colour 44: #FF0055.
printf '\x00\x01\x04\x05\x02\x03\x14\x07\x38\x39\x3c\x3d\x3a\x3b\x3e\x2c' >"$scratch/solid.scr"
head -c 112000 /dev/zero | tr '\0' '\377' >>"$scratch/solid.scr"

# The X screen's pixels of #FF0055, waiting up to 20 s for at least $1.
shown_pixels() {
  local least=$1 count=0
  for _ in $(seq 40); do
    sleep 0.5
    import -window root "$scratch/screen.png" 2>/dev/null || continue
    count=$(convert "$scratch/screen.png" -format %c histogram:info:- |
      awk 'toupper($0) ~ /#FF0055/ { print $1 + 0 }')
    count=${count:-0}
    [ "$count" -ge "$least" ] && break
  done
  echo "$count"
}

# eog shows the 640 x 480 pixbuf one to one in its 1024 x 768 window. With
# the sanitizer's runtime preloaded, eog hangs in its start-up before it
# loads anything of ours: a sanitized build checks the loader inside its
# own tests and through gdk-pixbuf-thumbnailer instead.
if [ -n "${SCRVIEW_SANITIZER_PRELOAD:-}" ]; then
  echo "note: a sanitized build does not run eog"
else
  eog --new-instance "$scratch/solid.scr" >"$scratch/eog.log" 2>&1 &
  eog_pid=$!
  pids+=($eog_pid)
  count=$(shown_pixels $((640 * 480)))
  [ "$count" -ge $((640 * 480)) ] ||
    { fail "eog shows $count pixels of the picture, not 640 x 480"; cat "$scratch/eog.log"; }
  kill "$eog_pid" 2>/dev/null
fi

# The Qt viewer asks for the 4:3 shape: 640 x 480 as well.
"$qt_viewer" "$scratch/solid.scr" 30 >"$scratch/qt.log" 2>&1 &
pids+=($!)
count=$(shown_pixels $((640 * 480)))
[ "$count" -ge $((640 * 480)) ] ||
  { fail "the Qt viewer shows $count pixels of the picture, not 640 x 480"; cat "$scratch/qt.log"; }

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "all checks passed"
