#!/usr/bin/python3
"""How close scrconv's SCR pictures look to the images they were made from.

Over pictures that Debian packages (photographs, desktop backgrounds, a
black-and-white photograph, a greyscale text scan, a misty nearly grey
photograph, a night sky, dark tree trunks, a drawing of cream wood) and a hue
wheel made here, each column's SCR picture, shown at 640 x 350, is measured
against the image fitted into the screen exactly as scrconv fits it (the
helper scrview_quality_fit writes that), over the area the picture fills: so
only the palette and the dithering are judged, not the fit. Two measures:

- the mean CIEDE2000 difference after a Gaussian blur of sigma 1 px in
  linear light, applied to both pictures: what the eye sees of dithering;
- the butteraugli score (Debian's butteraugli).

Beside the columns asked for, ImageMagick's Floyd-Steinberg is measured as
a reference: its 16 colours (-colors 16, undithered) snapped to the nearest
of the 64 EGA colours, then -remap with -dither FloydSteinberg.

  bench/picture_quality.py [--build DIR] [--keep DIR] [--only NAME,...] [COLUMN...]

A COLUMN is LABEL=SCRCONV[,OPTION...], for instance
  before=/tmp/old/tools/scrconv/scrconv  after=build/tools/scrconv/scrconv
  ordered=build/tools/scrconv/scrconv,--dither,ordered
Without any, the one column is the build's scrconv with its defaults.
SCRVIEW_WITH_BENCH=1 scripts/install-deps.sh installs the packages it uses;
a picture whose package is missing is skipped, and the run says so.

Error diffusion is chaotic: a change to any pixel's dot moves every dot after
it, so a change of the diffusion anywhere, even 0.0001 in its error margin,
moves a picture's blurred CIEDE2000 by up to 0.01 and its butteraugli score by
up to 1 either way. Smaller differences are no gain or loss.
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image
from scipy.ndimage import gaussian_filter
from skimage.color import deltaE_ciede2000, rgb2lab

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIMAGE = "/usr/lib/python3/dist-packages/skimage/data/"
PLASMA = "/usr/share/wallpapers/"


def plasma(name):
    return PLASMA + name + "/contents/images/1920x1080.jpg"


# name, kind, Debian package, path (None: made here)
PICTURES = [
    ("coffee", "photograph", "python3-skimage", SKIMAGE + "coffee.png"),
    ("chelsea", "photograph, a cat", "python3-skimage", SKIMAGE + "chelsea.png"),
    ("astronaut", "photograph", "python3-skimage", SKIMAGE + "astronaut.png"),
    ("rocket", "photograph", "python3-skimage", SKIMAGE + "rocket.jpg"),
    ("storm", "photograph", "mate-backgrounds", "/usr/share/backgrounds/mate/nature/Storm.jpg"),
    ("dune", "photograph", "mate-backgrounds", "/usr/share/backgrounds/mate/nature/Dune.jpg"),
    ("ladybird", "photograph", "mate-backgrounds",
     "/usr/share/backgrounds/mate/nature/LadyBird.jpg"),
    ("bythewater", "photograph", "plasma-workspace-wallpapers", plasma("BytheWater")),
    ("eveningglow", "photograph, dusk", "plasma-workspace-wallpapers", plasma("EveningGlow")),
    ("camera", "black-and-white photograph", "python3-skimage", SKIMAGE + "camera.png"),
    ("grey", "black-and-white photograph", "plasma-workspace-wallpapers", plasma("Grey")),
    ("moon", "greyscale photograph", "python3-skimage", SKIMAGE + "moon.png"),
    ("page", "greyscale text scan", "python3-skimage", SKIMAGE + "page.png"),
    ("text", "greyscale photograph of handwriting", "python3-skimage", SKIMAGE + "text.png"),
    ("coldripple", "misty, nearly grey photograph", "plasma-workspace-wallpapers",
     plasma("ColdRipple")),
    ("hubble", "night sky", "python3-skimage", SKIMAGE + "hubble_deep_field.jpg"),
    ("path", "dark tree trunks", "plasma-workspace-wallpapers", plasma("Path")),
    ("darkesthour", "dark, faint lake", "plasma-workspace-wallpapers", plasma("DarkestHour")),
    ("woodlight", "drawing of cream wood", "kdegames-mahjongg-data-kf5",
     "/usr/share/kmahjongglib/backgrounds/wood_light.svgz"),
    ("woodphoto", "photograph of light wood", "mate-backgrounds",
     "/usr/share/backgrounds/mate/nature/Wood.jpg"),
    ("wooddark", "drawing of dark wood", "gnome-backgrounds",
     "/usr/share/backgrounds/gnome/wood-d.webp"),
    ("adwaita", "desktop background", "gnome-backgrounds",
     "/usr/share/backgrounds/gnome/adwaita-l.webp"),
    ("emerald", "desktop background", "desktop-base",
     "/usr/share/desktop-base/emerald-theme/wallpaper/contents/images/1920x1080.svg"),
    ("kite", "desktop background", "plasma-workspace-wallpapers", plasma("Kite")),
    ("autumn", "painting", "plasma-workspace-wallpapers", plasma("Autumn")),
    ("huewheel", "hue wheel, white at its centre", "(made here)", None),
]

EGA_LEVELS = np.array([0, 0x55, 0xAA, 0xFF])
EGA = np.array([[r, g, b] for r in EGA_LEVELS for g in EGA_LEVELS for b in EGA_LEVELS],
               dtype=np.float64)


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs)


def hue_wheel(path):
    """640 x 480: hue by angle, saturation by distance from the white centre."""
    y, x = np.mgrid[0:480, 0:640].astype(np.float64)
    dx, dy = x - 319.5, y - 239.5
    hue = (np.arctan2(dy, dx) / (2 * np.pi)) % 1.0
    saturation = np.minimum(np.hypot(dx, dy) / 230.0, 1.0)
    sector = hue * 6
    # HSV with value 1, channel by channel.
    rgb = np.stack([np.clip(np.abs((sector + k) % 6 - 3) - 1, 0, 1) for k in (0, 4, 2)], -1)
    rgb = 1 - saturation[..., None] * (1 - rgb)
    Image.fromarray(np.round(rgb * 255).astype(np.uint8)).save(path)


def source_image(name, path, work):
    """A file that scrconv reads: SVG drawings rendered at 1920 pixels wide."""
    if path is None:
        out = os.path.join(work, name + ".png")
        hue_wheel(out)
        return out
    if path.endswith((".svg", ".svgz")):
        out = os.path.join(work, name + ".png")
        run(["rsvg-convert", "-w", "1920", "-b", "white", path, "-o", out])
        return out
    return path


def read_ppm16(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height, top = (int(v) for v in fields.groups())
    pixels = np.frombuffer(data[fields.end():], dtype=">u2", count=width * height * 3)
    return pixels.reshape(height, width, 3).astype(np.float64) / top


def read_rgb(path):
    return np.asarray(Image.open(path).convert("RGB"), dtype=np.float64) / 255


def to_linear(srgb):
    return np.where(srgb <= 0.04045, srgb / 12.92, ((srgb + 0.055) / 1.055) ** 2.4)


def to_srgb(linear):
    linear = np.clip(linear, 0, 1)
    return np.where(linear <= 0.0031308, linear * 12.92, 1.055 * linear ** (1 / 2.4) - 0.055)


def blurred(srgb):
    linear = to_linear(srgb)
    return to_srgb(np.stack([gaussian_filter(linear[..., c], 1.0, mode="nearest")
                             for c in range(3)], -1))


def blurred_delta_e(want, got):
    return float(np.mean(deltaE_ciede2000(rgb2lab(blurred(want)), rgb2lab(blurred(got)))))


def butteraugli(want_png, got):
    got_png = want_png.replace(".want.png", "") + ".got.%d.png" % os.getpid()
    Image.fromarray(np.round(got * 255).astype(np.uint8)).save(got_png)
    try:
        return float(run(["butteraugli", want_png, got_png]).stdout.split()[0])
    finally:
        os.remove(got_png)


def imagemagick_fs(fitted_ppm, out_png, work_stem):
    """ImageMagick's 16 colours, snapped to the EGA's, then Floyd-Steinberg."""
    listing = run(["convert", fitted_ppm, "+dither", "-colors", "16", "-depth", "8",
                   "-unique-colors", "txt:-"]).stdout
    colours = []
    for line in listing.splitlines()[1:]:
        m = re.search(r"#([0-9A-Fa-f]{6})", line)
        if m:
            v = int(m.group(1), 16)
            colours.append([v >> 16, v >> 8 & 255, v & 255])
    chosen = np.array(colours, dtype=np.float64)
    lab_chosen = rgb2lab(chosen[None] / 255)[0]
    lab_ega = rgb2lab(EGA[None] / 255)[0]
    nearest = np.argmin(((lab_chosen[:, None, :] - lab_ega[None]) ** 2).sum(-1), axis=1)
    snapped = np.unique(EGA[nearest], axis=0).astype(np.uint8)
    palette_png = work_stem + ".im_palette.png"
    Image.fromarray(snapped[None]).save(palette_png)
    run(["convert", fitted_ppm, "-dither", "FloydSteinberg", "-remap", palette_png, out_png])


def measure(picture, columns, work):
    name, _, _, path = picture
    stem = os.path.join(work, name)
    source = source_image(name, path, work)
    fitted = stem + ".fitted.ppm"
    x, y, w, h = (int(v) for v in run([FIT, source, fitted]).stdout.split())
    want = read_ppm16(fitted)[y:y + h, x:x + w]
    want_png = stem + ".want.png"
    Image.fromarray(np.round(want * 255).astype(np.uint8)).save(want_png)
    results = {}
    for label, command in columns:
        scr = "%s.%s.SCR" % (stem, label)
        png = "%s.%s.png" % (stem, label)
        run([command[0]] + command[1:] + [source, scr])
        run([command[0], scr, png])
        got = read_rgb(png)[y:y + h, x:x + w]
        results[label] = (blurred_delta_e(want, got), butteraugli(want_png, got))
    im_png = stem + ".imagemagick.png"
    imagemagick_fs(fitted, im_png, stem)
    got = read_rgb(im_png)[y:y + h, x:x + w]
    results["imagemagick"] = (blurred_delta_e(want, got), butteraugli(want_png, got))
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(TOP, "build"))
    parser.add_argument("--keep", help="leave the pictures made in this directory")
    parser.add_argument("--only", help="the named pictures alone, NAME,NAME,...")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("columns", nargs="*")
    options = parser.parse_args()
    global FIT
    FIT = os.path.join(options.build, "bench", "scrview_quality_fit")
    columns = []
    for column in options.columns or ["scrconv=" + os.path.join(options.build, "tools",
                                                                 "scrconv", "scrconv")]:
        label, _, command = column.partition("=")
        columns.append((label, command.split(",")))
    pictures = PICTURES
    if options.only:
        wanted = options.only.split(",")
        pictures = [p for p in PICTURES if p[0] in wanted]
    missing = [p for p in pictures if p[3] is not None and not os.path.exists(p[3])]
    for p in missing:
        print("skipped %s: %s is missing (Debian package %s)" % (p[0], p[3], p[2]),
              file=sys.stderr)
    pictures = [p for p in pictures if p not in missing]
    work = options.keep or tempfile.mkdtemp(prefix="picture_quality.")
    os.makedirs(work, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        results = list(pool.map(lambda p: measure(p, columns, work), pictures))
    labels = [label for label, _ in columns] + ["imagemagick"]
    width = max(len(label) for label in labels) + 2
    print("blurred CIEDE2000 (sigma 1 px, linear light) | butteraugli")
    print("%-12s" % "picture" + "".join("%*s" % (width + 7, label) for label in labels))
    for picture, result in zip(pictures, results):
        print("%-12s" % picture[0] +
              "".join("%*.2f |%5.2f" % (width, *result[label]) for label in labels))
    print("%-12s" % "mean" + "".join(
        "%*.2f |%5.2f" % (width, np.mean([r[label][0] for r in results]),
                          np.mean([r[label][1] for r in results])) for label in labels))
    print()
    for picture in pictures:
        print("%-12s %-38s %-28s %s" % (picture[0], picture[1], picture[2],
                                        picture[3] or "hue_wheel() above"))
    if not options.keep:
        subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
