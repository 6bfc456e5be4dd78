#!/usr/bin/env bash
# The thumbnailer as a file manager runs it: its Exec line with the size, the
# input and the output filled in gives a PNG whose longest side is the size,
# at the 4:3 aspect of the screen; and every file that the MIME database
# types as an SCR picture, by its name or by its content, gets a thumbnail
# or a clean failure (one line that names it, no output).
#   check_thumbnailer.sh PREFIX SAMPLES_DIR
source "$(dirname "$0")/common.sh"
prefix=$1
samples=$2
thumbnailer=$prefix/share/thumbnailers/scrview.thumbnailer
[ -f "$thumbnailer" ] || { echo "skipped: scrconv is not built, so there is no thumbnailer"; exit 77; }
make_scratch
exec_line=$(sed -n 's/^Exec=//p' "$thumbnailer")
# The Exec line for size $1, input $2 and output $3, run as the file manager
# runs it, finding the program on its PATH; its messages go to $scratch/err.
thumbnail() {
  local command=${exec_line//%s/$1}
  command=${command//%i/$2}
  command=${command//%o/$3}
  read -ra words <<<"$command"
  PATH=$prefix/bin:$PATH "${words[@]}" 2>"$scratch/err"
}
for row in "256 256 192" "128 128 96" "64 64 48"; do
  read -r size width height <<<"$row"
  out=$scratch/thumb-$size.png
  thumbnail "$size" "$samples/TESTCARD.SCR" "$out" || fail "size $size: failed: $(cat "$scratch/err")"
  [ -f "$out" ] || { fail "size $size: no thumbnail"; continue; }
  actual=$(png_size "$out")
  [ "$actual" = "$width $height" ] || fail "size $size: thumbnail is $actual, expected $width $height"
done

# What the database takes for an SCR picture, and what the thumbnailer does.
command -v update-mime-database >/dev/null && command -v gio >/dev/null ||
  { echo "skipped: no update-mime-database or gio (scripts/install-deps.sh installs them)"; exit 77; }
make_mime_database "$prefix/share/mime/packages/scrview.xml"
files=$scratch/files
mkdir -p "$files"
cp "$samples/TESTCARD.SCR" "$files/testcard.scr"
cp "$samples/COFFEE.SCR" "$files/coffee"
head -c 116 "$samples/SHADES.SCR" >"$files/short.scr"
head -c 112016 /dev/zero >"$files/black.scr"
{ cat "$samples/PATTERN.SCR"; head -c 3000 /dev/zero; } >"$files/long.scr"
{ head -c 16 "$samples/PATTERN.SCR"; head -c 200000 /dev/zero; } >"$files/big"
printf '\x89PNG\r\n\x1a\n but no more' >"$files/broken.scr"
rows=(
  "testcard.scr thumbnail"
  "coffee thumbnail"
  "short.scr thumbnail"
  "black.scr thumbnail"
  "long.scr thumbnail"
  "big failure"
  "broken.scr failure"
)
for row in "${rows[@]}"; do
  read -r name expected <<<"$row"
  type=$(content_type "$files/$name")
  [ "$type" = image/x-ega-scr ] || { fail "$name: typed $type, not image/x-ega-scr"; continue; }
  out=$scratch/$name.png
  if thumbnail 128 "$files/$name" "$out"; then actual=thumbnail; else actual=failure; fi
  [ "$actual" = "$expected" ] || fail "$name: $actual, expected a $expected: $(cat "$scratch/err")"
  if [ "$actual" = thumbnail ]; then
    [ "$(png_size "$out")" = "128 96" ] || fail "$name: the thumbnail is $(png_size "$out")"
  else
    [ ! -e "$out" ] || fail "$name: a failure left $out"
    [ "$(wc -l <"$scratch/err")" = 1 ] && grep -q "^scrconv: $files/$name: " "$scratch/err" ||
      fail "$name: not one line that names the file: $(cat "$scratch/err")"
  fi
done
finish
