#!/usr/bin/env bash
# scrconv's peak memory (maximum resident set, from /usr/bin/time) and time
# for the files that it must not let grow: hostile headers and damaged
# files of every format, GIFs whose first frame lies beyond what scrconv
# reads before it decodes, an animation on a canvas of 100 megapixels, a
# batch of 30 photographs of 12 megapixels, a 100-megapixel PNG alone, as a
# thumbnail and eight of them in a batch, and four lossless WebP pictures of
# 100 megapixels, which libwebp decodes whole into memory of its own.
# Everything is made in a temporary directory (the photographs with
# ImageMagick's convert).
#   bench/scrconv_memory.sh [SCRCONV]   (default build/tools/scrconv/scrconv)
# SCRVIEW_WITH_BENCH=1 scripts/install-deps.sh installs what it uses.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
scrconv=${1:-$top/build/tools/scrconv/scrconv}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - <<'PY'
import struct, zlib
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
sig = b'\x89PNG\r\n\x1a\n'
def ihdr(w, h, depth, kind): return sig + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, depth, kind, 0, 0, 0))
L16 = lambda v: struct.pack('<H', v)
L32 = lambda v: struct.pack('<I', v)
def gif(w, h): return b'GIF89a' + L16(w) + L16(h) + b'\x80\0\0' + b'\0' * 6 + b',' + L32(0) + L16(w) + L16(h) + b'\0\x02\x02\x44\x01\0;'
files = {'huge.gif': gif(60000, 60000), 'many_pixels.gif': gif(20000, 20000)}
bmp = b'BM' + L32(118) + L32(0) + L32(54) + L32(40) + struct.pack('<ii', 60000, 60000) + L16(1) + L16(24)
files['huge.bmp'] = bmp + b'\0' * (118 - len(bmp))
files['huge.png'] = ihdr(65535, 65535, 8, 2) + chunk(b'IEND', b'')
files['huge_1bit.png'] = ihdr(65535, 65535, 1, 0) + chunk(b'IDAT', zlib.compress(b'\0' * 8193 * 65535, 9)) + chunk(b'IEND', b'')
files['huge.tga'] = b'\0\0\x02' + b'\0' * 9 + L16(65535) + L16(65535) + b'\x18\0' + b'\0' * 64
entry = lambda tag, kind, value: L16(tag) + L16(kind) + L32(1) + L32(value)
tif = b'II*\0' + L32(8) + L16(7) + entry(256, 4, 60000) + entry(257, 4, 60000) + entry(258, 3, 8) + entry(262, 3, 1) + entry(273, 4, 200) + entry(278, 4, 60000) + entry(279, 4, 16) + L32(0)
files['huge.tif'] = tif + b'\0' * (216 - len(tif))
vp8l = b'\x2f' + L32(16383 | 16383 << 14) + b'\0' * 11
files['huge.webp'] = b'RIFF' + L32(12 + len(vp8l)) + b'WEBPVP8L' + L32(len(vp8l)) + vp8l
files['empty.png'] = b''
# A GIF of one pixel's screen whose first frame, of 100 megapixels, comes
# after 340 KB of comments: further than the header probe reads.
comment = b'!\xfe' + (b'\xff' + b'c' * 255) * 1365 + b'\0'
files['far_frame.gif'] = b'GIF89a' + L16(1) + L16(1) + b'\x80\0\0' + b'\0' * 6 + comment + b',' + L32(0) + L16(10000) + L16(10000) + b'\0\x02\x02\x44\x01\0;'
for name, data in files.items(): open(name, 'wb').write(data)
# 100 megapixels of gradients
w = h = 10000
packer, parts = zlib.compressobj(6), []
across = bytes(x * 255 // w for x in range(w))
for y in range(h):
    row = bytearray(3 * w); row[0::3] = across; row[1::3] = bytes([y * 255 // h]) * w; row[2::3] = across[::-1]
    parts.append(packer.compress(b'\0' + bytes(row)))
parts.append(packer.flush())
open('mp100.png', 'wb').write(ihdr(w, h, 8, 2) + chunk(b'IDAT', b''.join(parts)) + chunk(b'IEND', b''))
PY
convert -size 96x72 -seed 3 plasma:fractal p.png
convert p.png p.jpg && convert p.png -interlace JPEG prog.jpg && convert p.png -colors 64 p.gif
convert p.png tga:p.tga && convert p.png -compress lzw p.tif && convert p.png -quality 60 p.webp
convert p.png bmp3:p.bmp
convert -size 2x2 xc:red -define webp:lossless=true pixel.webp
python3 - <<'PY'
import struct
L24 = lambda v: struct.pack('<I', v)[:3]
def chunk(t, d): return t + struct.pack('<I', len(d)) + d + b'\0' * (len(d) & 1)
frame = open('pixel.webp', 'rb').read()[12:]  # its VP8L chunk
side = 10000
body = b'WEBP' + chunk(b'VP8X', b'\x12\0\0\0' + L24(side - 1) + L24(side - 1))
body += chunk(b'ANIM', b'\0' * 4 + b'\0\0')
body += chunk(b'ANMF', L24(0) + L24(0) + L24(1) + L24(1) + L24(100) + b'\0' + frame)
open('canvas.webp', 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
PY
for i in $(seq 1 15); do ln far_frame.gif "far_frame_$i.gif"; done
for i in 1 2 3 4; do ln canvas.webp "canvas_$i.webp"; done
python3 - <<'PY'
def cut(name, out, tail=b''):
    data = open(name, 'rb').read(); open(out, 'wb').write(data[:len(data) * 6 // 10] + tail)
cut('p.jpg', 'cut_then_end.jpg', b'\xff\xd9'); cut('prog.jpg', 'cut_progressive_then_end.jpg', b'\xff\xd9')
for ext in ['gif', 'tga', 'tif', 'webp', 'bmp', 'png']: cut('p.' + ext, 'cut.' + ext)
open('cut_to_20.tga', 'wb').write(open('p.tga', 'rb').read()[:20])
PY
ln -s /dev/zero zero.scr
python3 -c "f = open('LARGE.SCR', 'wb'); f.write(bytes(range(16))); f.truncate(200 << 20)"
mkdir photos out
convert -size 1000x750 -seed 7 plasma:fractal -resize 4000x3000! -attenuate 0.4 +noise Gaussian base.ppm
seq 1 30 | xargs -P4 -I{} sh -c 'convert base.ppm -modulate 100,100,$(( {} * 6 + 40 )) -quality 90 photos/photo{}.jpg'
for i in 1 2 3 4 5 6 7 8; do ln mp100.png "mp100_$i.png"; done
python3 -c "
from PIL import Image
g = Image.linear_gradient('L').resize((10000, 10000))
Image.merge('RGB', (g, g.transpose(Image.Transpose.ROTATE_90), g)).save('mp100.webp', lossless=True, quality=0, method=0)"
for i in 1 2 3 4; do ln mp100.webp "mp100_$i.webp"; done

measure() {  # label, then the arguments
  local label=$1 status=0
  shift
  /usr/bin/time -o time.txt -f "%M %e" "$scrconv" "$@" >/dev/null 2>&1 || status=$?
  read -r kb seconds < <(tail -n 1 time.txt)
  printf '| %-34s | %6s | %8d kB | %6s s |\n' "$label" "$status" "$kb" "$seconds"
}
printf '| %-34s | %6s | %11s | %8s |\n' file status peak time
for f in huge.gif many_pixels.gif huge.bmp huge.png huge_1bit.png huge.tga huge.tif huge.webp \
  cut_then_end.jpg cut_progressive_then_end.jpg cut.gif cut.tga cut_to_20.tga cut.tif cut.webp \
  cut.bmp cut.png empty.png; do
  measure "$f" "$f" OUT.SCR
done
measure "zero.scr (link to /dev/zero)" zero.scr out.png
measure "LARGE.SCR (200 MB)" LARGE.SCR out.png
measure "batch of all the above" -o out huge.* many_pixels.gif huge_1bit.png cut* empty.png zero.scr LARGE.SCR
measure "far_frame.gif" far_frame.gif OUT.SCR
measure "15 x far_frame.gif, -o" -o out far_frame_*.gif
measure "canvas.webp (10000 x 10000)" canvas.webp OUT.SCR
measure "4 x canvas.webp, -o" -o out canvas_*.webp
measure "30 photos of 12 MP, -o" -o out photos/*.jpg
measure "one photo of 12 MP" photos/photo1.jpg OUT.SCR
measure "mp100.png (100 MP)" mp100.png OUT.SCR
measure "mp100.png --thumbnail 256" --thumbnail 256 mp100.png thumb.png
measure "8 x mp100.png, -o" -o out mp100_*.png
measure "mp100.webp (100 MP, lossless)" mp100.webp OUT.SCR
measure "4 x mp100.webp, -o" -o out mp100_*.webp
