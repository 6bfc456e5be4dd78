#!/usr/bin/env bash
# The MIME type of SCR pictures: valid against the document type of the
# shared MIME database, and, in a database built with it, the answer for
# SCR pictures named *.scr or known by their palette, while screen savers
# (*.scr programs that start with MZ), data that starts with zeros and TGA
# pictures whose first bytes look like a palette keep theirs.
#   check_mime_type.sh PREFIX SAMPLES_DIR
source "$(dirname "$0")/common.sh"
need_tool xmllint update-mime-database gio
prefix=$1
samples=$2
ours=$prefix/share/mime/packages/scrview.xml
system_types=/usr/share/mime/packages/freedesktop.org.xml
[ -f "$system_types" ] || need_tool freedesktop.org.xml
make_scratch

# The database's own file carries its document type; ours is checked against it.
sed -n '/<!DOCTYPE mime-info \[/,/^\]>/p' "$system_types" | sed '1d;$d' >"$scratch/mime-info.dtd"
[ -s "$scratch/mime-info.dtd" ] || fail "no document type found in $system_types"
report=$(xmllint --noout --dtdvalid "$scratch/mime-info.dtd" "$ours" 2>&1) || fail "xmllint: $report"

make_mime_database "$ours"
mkdir -p "$scratch/files"

files=$scratch/files
cp "$samples/TESTCARD.SCR" "$files/testcard.scr"
cp "$samples/PATTERN.SCR" "$files/PATTERN.SCR"
head -c 116 "$samples/SHADES.SCR" >"$files/short.scr"
head -c 112016 /dev/zero >"$files/black.scr"
screen_saver() { printf 'MZ\x90\x00\x03\x00\x00\x00\x04\x00\x00\x00\xff\xff\x00\x00'; head -c 2000 /dev/zero; }
screen_saver >"$files/saver.scr"
screen_saver >"$files/MYSTIFY.SCR"
screen_saver >"$files/setup.exe"
echo "a note, not a picture" >"$files/notes.txt"
# Text whose first bytes are all below 64, as in a log, is no picture.
printf '2026-12-23 19:00:01 started\n2026-12-23 19:00:02 ready\n' >"$files/journal"
# A picture without its name is known by its palette: black and other colours.
cp "$samples/TESTCARD.SCR" "$files/testcard"
cp "$samples/COFFEE.SCR" "$files/COFFEE"
{ cat "$samples/PATTERN.SCR"; head -c 4000 /dev/urandom; } >"$files/long.scr"
# Data that starts with zeros is no picture, whatever its size, unless it is
# named as one.
head -c 4096 /dev/zero >"$files/zeros"
head -c 112016 /dev/zero >"$files/blank"
{ head -c 16 /dev/zero; head -c 4000 /dev/urandom; } >"$files/data"
{ head -c 16 /dev/zero; printf 'x'; } >"$files/record"
# TGA pictures whose first 16 bytes are all below 64: a grey one of 256 x 256
# as ImageMagick writes it, and one of exactly 112016 bytes (29 x 3862).
grey() { head -c "$1" /dev/zero | tr '\0' '\200'; }
{ printf '\0\0\3\0\0\0\0\0\0\0\0\0\0\1\0\1\10\0'; grey 65536; } >"$files/grey"
{ printf '\0\0\3\0\0\0\0\0\0\0\0\0\35\0\26\17\10\40'; grey 111998; } >"$files/tall"
cp "$files/tall" "$files/tall.scr"
# Every sample without its name.
for sample in "$samples"/*.SCR; do cp "$sample" "$files/sample-$(basename "$sample" .SCR)"; done

rows=(
  "testcard.scr image/x-ega-scr"
  "PATTERN.SCR image/x-ega-scr"
  "short.scr image/x-ega-scr"
  "black.scr image/x-ega-scr"
  "saver.scr application/x-ms-dos-executable"
  "MYSTIFY.SCR application/x-ms-dos-executable"
  "setup.exe application/x-ms-dos-executable"
  "notes.txt text/plain"
  "journal text/plain"
  "testcard image/x-ega-scr"
  "COFFEE image/x-ega-scr"
  "long.scr image/x-ega-scr"
  "zeros application/octet-stream"
  "blank application/octet-stream"
  "data application/octet-stream"
  "record application/octet-stream"
  "grey image/x-tga"
  "tall image/x-tga"
  "tall.scr image/x-ega-scr"
)
for sample in "$samples"/*.SCR; do rows+=("sample-$(basename "$sample" .SCR) image/x-ega-scr"); done
for row in "${rows[@]}"; do
  read -r name expected <<<"$row"
  actual=$(content_type "$files/$name")
  [ "$actual" = "$expected" ] || fail "$name: type '$actual', expected $expected"
done
finish
