"""An installed scrview at work: found below ROOT, it opens an SCR picture
through Pillow and saves it back unchanged, and converts an image.
    installed_smoke.py ROOT PICTURE OUT"""

import os
import sys

root, picture_path, out = sys.argv[1:4]

import scrview  # noqa: E402
import scrview.pillow  # noqa: E402
from PIL import Image  # noqa: E402

if not os.path.realpath(scrview.__file__).startswith(os.path.realpath(root) + os.sep):
    sys.exit(f"scrview comes from {scrview.__file__}, not from {root}")
with Image.open(picture_path) as image:
    if (image.format, image.mode, image.size) != ("SCR", "P", (640, 350)):
        sys.exit(f"the picture opens as {image.format} {image.mode} {image.size}")
    image.save(out)
with open(picture_path, "rb") as original, open(out, "rb") as saved:
    if original.read() != saved.read():
        sys.exit("the saved picture differs from the opened one")
converted = scrview.from_image(bytes(3 * 32 * 24), 32, 24, palette="default", dither="none")
if len(scrview.encode(converted.palette, converted.attributes)) != scrview.FILE_BYTES:
    sys.exit("an image does not convert")
