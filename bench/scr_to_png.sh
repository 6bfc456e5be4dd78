#!/usr/bin/env bash
# SCR -> PNG: scrconv's time and bytes per picture, beside ImageMagick's
# convert (given the same picture as an uncompressed BMP) and optipng -o2
# (given scrconv's PNG), for the exact picture and for the 4:3 view
# (--aspect); over the sample pictures and photographs made into SCR
# pictures by scrconv: Debian's mate-backgrounds in colour, and grey or
# few-colour ones (scikit-image's camera, grass, brick and gravel, Plasma's
# Grey wallpaper, MATE's Stripes), which come out in the four greys, so
# that their PNG rows hold few byte values. Times are hyperfine's
# medians of whole runs; scrconv's and the baseline's are taken in rounds
# that alternate between them.
#   bench/scr_to_png.sh [SCRCONV [BASELINE_SCRCONV]]
# SCRCONV defaults to build/tools/scrconv/scrconv; a BASELINE_SCRCONV (an
# earlier build, say) is timed and measured beside it, and the table gives
# scrconv's time over the baseline's and its bytes less optipng's. SCRVIEW_WITH_BENCH=1
# scripts/install-deps.sh installs what it uses. RUNS sets hyperfine's runs
# (default 30).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
scrconv=$(realpath "${1:-$top/build/tools/scrconv/scrconv}")
baseline=${2:+$(realpath "$2")}
runs=${RUNS:-30}
magick=/usr/bin/convert  # ImageMagick's, through Debian's alternatives
photos=/usr/share/backgrounds/mate/nature
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

for scr in "$top"/samples/*.SCR; do cp "$scr" .; done
for photo in Aqua Dune Garden LadyBird Storm Wood; do
  "$scrconv" "$photos/$photo.jpg" "${photo^^}.SCR"
done
skimage=/usr/lib/python3/dist-packages/skimage/data
for photo in camera grass brick gravel; do
  "$scrconv" "$skimage/$photo.png" "${photo^^}.SCR"
done
"$scrconv" /usr/share/wallpapers/Grey/contents/images/1600x1200.jpg GREY.SCR
"$scrconv" /usr/share/backgrounds/mate/desktop/Stripes.png STRIPES.SCR

# The median of a command's runs in milliseconds.
median_ms() {
  hyperfine -N --style none --warmup 3 --runs "$runs" --export-json time.json "$1" >/dev/null 2>&1
  python3 -c 'import json; print("%.2f" % (json.load(open("time.json"))["results"][0]["median"] * 1e3))'
}

# The medians of two commands' runs in milliseconds, taken in five rounds
# that alternate between them: on a shared machine a burst of load then
# falls on both, not on one.
medians_ms() {
  local round rounds=5
  rm -f times.*.json
  for round in $(seq $rounds); do
    hyperfine -N --style none --warmup 1 --runs $(((runs + rounds - 1) / rounds)) \
      --export-json "times.$round.json" "$1" "$2" >/dev/null 2>&1
  done
  python3 -c '
import glob, json, statistics
times = [[], []]
for name in glob.glob("times.*.json"):
    for i, result in enumerate(json.load(open(name))["results"]):
        times[i] += result["times"]
print(" ".join("%.2f" % (statistics.median(t) * 1e3) for t in times))'
}

size() { stat -c %s "$1"; }

ratio() { python3 -c "print('%.2f' % ($1 / $2))"; }

row() {  # picture, then scrconv's extra arguments
  local scr=$1 name=${1%.SCR} line bytes ms base_ms
  shift
  "$scrconv" "$@" "$scr" "$name.png"
  bytes=$(size "$name.png")
  if [ -n "$baseline" ]; then
    "$baseline" "$@" "$scr" "$name.base.png"
    read -r ms base_ms < <(medians_ms "$scrconv $* $scr $name.png" "$baseline $* $scr $name.base.png")
    line="| $name $* | $bytes | $ms | $(size "$name.base.png") | $base_ms"
  else
    ms=$(median_ms "$scrconv $* $scr $name.png")
    line="| $name $* | $bytes | $ms"
  fi
  "$magick" "$name.png" bmp3:"$name.bmp"
  "$magick" "$name.bmp" "$name.im.png"
  line+=" | $(size "$name.im.png") | $(median_ms "$magick $name.bmp $name.im.png")"
  # optipng -force writes its own best even where it is larger: the same
  # pixels in the same kind of PNG (bit depth, palette), compressed its way.
  optipng -quiet -o2 -force -clobber -out "$name.opt.png" "$name.png"
  line+=" | $(size "$name.opt.png") | $(median_ms "optipng -quiet -o2 -force -clobber -out $name.opt.png $name.png")"
  [ -n "$baseline" ] && line+=" | $(ratio "$ms" "$base_ms")"
  line+=" | $((bytes - $(size "$name.opt.png")))"
  echo "$line |"
}

header="| picture | scrconv bytes | ms"
rule="|---|---:|---:"
if [ -n "$baseline" ]; then
  header+=" | baseline bytes | ms"
  rule+="|---:|---:"
fi
header+=" | convert bytes | ms | optipng -o2 bytes | ms"
rule+="|---:|---:|---:|---:"
if [ -n "$baseline" ]; then
  header+=" | ms ÷ baseline"
  rule+="|---:"
fi
echo "$header | bytes − optipng |"
echo "$rule|---:|"
for scr in *.SCR; do row "$scr"; done
for scr in *.SCR; do row "$scr" --aspect; done
