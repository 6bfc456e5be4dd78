#!/usr/bin/env bash
# Runs GIMP in batch mode on Script-Fu commands, in surroundings of its own
# under WORK: its own home, GIMP folder (with a gimprc), caches and
# temporary files, so that it writes nothing elsewhere; its plug-ins are
# those of PLUG_IN_DIR and, of GIMP's own in SYSTEM_PLUG_IN_DIR, only
# Script-Fu, the PNG plug-in and the TGA plug-in (to which this one hands a
# TGA picture), so that no SCR plug-in installed on the machine answers
# instead. GIMP quits after the commands; what it says is on
# standard error. $GIMP is the program, gimp by default.
#   gimp_batch.sh WORK SYSTEM_PLUG_IN_DIR PLUG_IN_DIR COMMAND...
set -euo pipefail
work=$1
system_plug_ins=$2
plug_ins=$3
shift 3
mkdir -p "$work/home" "$work/gimp" "$work/cache" "$work/tmp" "$work/run" "$work/system-plug-ins"
chmod 700 "$work/home" "$work/run"
for plug_in in script-fu file-png file-tga; do
  ln -sfn "$system_plug_ins/$plug_in" "$work/system-plug-ins/$plug_in"
done
# Folders that GIMP writes its data to when it quits.
for data in brushes dynamics fonts gradients palettes patterns tool-presets; do
  mkdir -p "$work/gimp/$data"
done
cat >"$work/gimp/gimprc" <<EOF
(plug-in-path "$work/system-plug-ins:$plug_ins")
(temp-path "$work/tmp")
(swap-path "$work/tmp")
EOF
commands=()
for command in "$@"; do commands+=(-b "$command"); done
# A sanitized plug-in keeps the sanitizers' options, but reports no leaks:
# those of GTK and GIMP's library are not ours.
exec env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$work/home" GIMP2_DIRECTORY="$work/gimp" \
  TMPDIR="$work/tmp" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run" \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
  "${GIMP:-gimp}" -i --no-splash -d -f "${commands[@]}" -b "(gimp-quit 0)"
