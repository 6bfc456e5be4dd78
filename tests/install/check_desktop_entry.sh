#!/usr/bin/env bash
# The desktop entry and the thumbnailer: valid, starting the installed
# programs with the file, and naming the MIME type that scrview.xml defines.
#   check_desktop_entry.sh PREFIX
source "$(dirname "$0")/common.sh"
need_tool desktop-file-validate
prefix=$1
entry=$prefix/share/applications/scrview.desktop
# The first image type is the SCR picture's; the file also adds magic to TGA's.
mime_type=$(sed -n 's/.*<mime-type type="\(image\/[^"]*\)".*/\1/p' "$prefix/share/mime/packages/scrview.xml" | head -n 1)
[ -n "$mime_type" ] || fail "scrview.xml defines no image type"

report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Exec=scrview %f' "$entry" || fail "the entry does not start 'scrview %f'"
grep -qx "MimeType=$mime_type;" "$entry" || fail "the entry's MimeType is not $mime_type"
grep -qx 'Icon=scrview' "$entry" || fail "the entry's icon is not scrview"

thumbnailer=$prefix/share/thumbnailers/scrview.thumbnailer
if [ -f "$thumbnailer" ]; then
  grep -qx 'Exec=scrconv --thumbnail %s %i %o' "$thumbnailer" ||
    fail "the thumbnailer does not call 'scrconv --thumbnail %s %i %o'"
  grep -qx "MimeType=$mime_type;" "$thumbnailer" || fail "the thumbnailer's MimeType is not $mime_type"
fi
finish
