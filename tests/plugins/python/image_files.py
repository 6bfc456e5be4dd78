"""Small files of every format that scrconv reads, made with Pillow, and TGA
pictures whose first 16 bytes are all below 64, as an SCR palette's are:
none of them is an SCR picture, whatever it is named but *.scr, and a
signature's format is its own even then."""

import io
import struct
from typing import List, NamedTuple

from PIL import Image


class ImageFile(NamedTuple):
    name: str  # what it is, as a file name without its extension
    extension: str
    format: str  # as Pillow names the format
    data: bytes


def _saved(image: Image.Image, kind: str, **options: object) -> bytes:
    out = io.BytesIO()
    image.save(out, kind, **options)
    return out.getvalue()


def _grey_tga(width: int, height: int, descriptor: int) -> bytes:
    """A plain 8-bit grey TGA without a footer, as ImageMagick writes one."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 3, 0, 0, 0, 0, 0, width, height, 8, descriptor)
    return header + bytes(range(256)) * (width * height // 256) + bytes(width * height % 256)


def small_image_files() -> List[ImageFile]:
    # 48 x 40: a TGA's sides below 64, and not the 4:3 of an SCR picture.
    picture = Image.new("RGB", (48, 40), (255, 0, 0))
    picture.paste((0, 0, 255), (24, 20, 48, 40))
    return [
        ImageFile("png", "png", "PNG", _saved(picture, "PNG")),
        ImageFile("jpeg", "jpg", "JPEG", _saved(picture, "JPEG")),
        ImageFile("gif", "gif", "GIF", _saved(picture, "GIF")),
        ImageFile("bmp", "bmp", "BMP", _saved(picture, "BMP")),
        ImageFile("tiff", "tif", "TIFF", _saved(picture, "TIFF")),
        ImageFile("webp", "webp", "WEBP", _saved(picture, "WEBP", lossless=True)),
        ImageFile("tga", "tga", "TGA", _saved(picture, "TGA")),
        ImageFile("rle_tga", "tga", "TGA", _saved(picture, "TGA", compression="tga_rle")),
        ImageFile("grey_tga", "tga", "TGA", _grey_tga(256, 256, 0)),
        # 18 + 29 x 3862 bytes: one screen's length, every header byte below 64.
        ImageFile("tall_tga", "tga", "TGA", _grey_tga(29, 3862, 0x20)),
    ]
