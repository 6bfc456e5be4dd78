#!/usr/bin/env bash
# The README's list of the files of the page's site (what `scripts/web.sh`
# builds into build-web/site/, to be put on a web host) names each one: the
# page's own files that web/CMakeLists.txt gathers, and the program.
#   check_readme_site.sh SOURCE_DIR
source "$(dirname "$0")/../install/common.sh"
top=$1
listed=$(tr '\n' ' ' <"$top/README.md" | grep -o '`build-web/site/` ([^)]*)')
[ -n "$listed" ] || fail "the README lists no files of build-web/site/"
page_files=$(tr '\n' ' ' <"$top/web/CMakeLists.txt" | grep -o 'set(page_files [^)]*)' |
  sed 's/^set(page_files //; s/)$//')
[ -n "$page_files" ] || fail "no page_files in web/CMakeLists.txt"
for file in $page_files scrview.js scrview.wasm; do
  grep -qF -- "$file" <<<"$listed" || fail "the README's list of the site's files leaves out $file: $listed"
done
finish
