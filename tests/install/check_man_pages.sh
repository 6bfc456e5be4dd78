#!/usr/bin/env bash
# The installed man pages render with man -l, without a troff warning in a
# UTF-8 locale and in the C locale, with the sections a reader looks for,
# Czech letters as they are in UTF-8 and as plain letters in C, and every
# option that the program's --help lists.
#   check_man_pages.sh PREFIX
source "$(dirname "$0")/common.sh"
need_tool man groff
prefix=$1
make_scratch
pages=("$prefix"/share/man/man1/*.1.gz)
[ -e "${pages[0]}" ] || { echo "skipped: no man pages were built (scdoc is missing)"; exit 77; }

# The page rendered in a locale, 80 columns, into $rendered; troff's warnings
# fail the check.
render() {
  local locale=$1 page=$2 name=$3
  rendered=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>"$scratch/warnings.txt") ||
    fail "$name ($locale): man -l failed"
  if [ -s "$scratch/warnings.txt" ]; then fail "$name ($locale): $(cat "$scratch/warnings.txt")"; fi
}

# The options of a --help text: the words that start with - in the option
# column (lines that start with two blanks and a dash, up to the description).
help_options() {
  sed -n 's/^  \(-[^ ].*\)$/\1/p' | sed 's/   .*//' | grep -oE -- '(^|[ ,])--?[a-z][a-z-]*' |
    sed 's/^[ ,]*//' | sort -u
}

for page in "${pages[@]}"; do
  name=${page##*/}
  name=${name%.1.gz}
  render C.UTF-8 "$page" "$name"
  text=$rendered
  render C "$page" "$name"
  plain=$rendered
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS"; do
    grep -qx "$section" <<<"$text" || fail "$name: no $section section"
  done
  grep -q "^       $name - " <<<"$text" || fail "$name: the NAME line does not name $name"
  # The C locale's page is ASCII, the letters without their accents.
  if LC_ALL=C grep -q '[^ -~]' <<<"$plain"; then
    fail "$name (C): not ASCII: $(LC_ALL=C grep -m1 '[^ -~]' <<<"$plain")"
  fi

  program=$prefix/bin/$name
  [ -x "$program" ] || continue
  options=$(sed -n '/^OPTIONS$/,/^[A-Z]/p' <<<"$plain")
  mapfile -t listed < <("$program" --help | help_options)
  [ ${#listed[@]} -gt 3 ] || fail "$name: too few options read from --help: ${listed[*]}"
  for option in "${listed[@]}"; do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$options" ||
      fail "$name: --help lists $option, the man page's OPTIONS do not"
  done
done

# Czech letters of the pages: as they are in UTF-8, plain in C.
scrview_page=$prefix/share/man/man1/scrview.1.gz
if [ -f "$scrview_page" ]; then
  render C.UTF-8 "$scrview_page" scrview
  grep -q '"Výběr Disků>"' <<<"$rendered" || fail "scrview (C.UTF-8): no \"Výběr Disků>\""
  render C "$scrview_page" scrview
  grep -q '"Vyber Disku>"' <<<"$rendered" || fail "scrview (C): no \"Vyber Disku>\""
fi
finish
