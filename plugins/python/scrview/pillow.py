"""SCR pictures in Pillow, registered when this module is imported.

    import scrview.pillow
    from PIL import Image

    image = Image.open("X.SCR")   # mode "P", 640 x 350, the picture's 16 colours
    image.save("Y.SCR")           # the same bytes again
    Image.open("photo.jpg").save("Z.SCR", palette="default", dither="ordered")

An opened picture's indices are its attributes and its palette the 16
colours in attribute order. A file is an SCR picture by the rule of scrconv
and every plugin (scrview.is_scr): a name ending in .scr, unless another
format's signature claims the file, or exactly one screen's bytes with a
sound palette that no other format claims. Pillow looks at that rule before
its own formats, as some of them (TGA) have no signature to tell them by. A file
named .scr that is no picture raises PIL.UnidentifiedImageError with the
reason; a short one opens with its blanks, image.info["complete"] False and
a scrview.ShortFileWarning.

Saving keeps an image exactly when it already is an SCR picture (640 x 350
in at most 16 EGA colours; an indexed one keeps its indices as the
attributes) and converts any other as scrconv does: fitted into the 4:3
screen, given a palette (palette="best" or "default") and dithered
(dither="fs", "ordered" or "none"), transparent parts over black.
"""

from __future__ import annotations

import os
import sys
import unicodedata
import warnings
from typing import IO, Tuple, Union

from PIL import Image, ImageFile, ImagePalette, UnidentifiedImageError

import scrview

FORMAT = "SCR"
MIME_TYPE = "image/x-ega-scr"


def to_image(picture: scrview.Picture) -> Image.Image:
    """The picture as a Pillow image of mode "P": its attributes as indices
    into its 16 colours."""
    image = Image.frombytes("P", (picture.width, picture.height), picture.attributes)
    image.putpalette(scrview.palette_rgb(picture.palette))
    return image


def to_picture(
    image: Image.Image, *, palette: str = "best", dither: str = "fs"
) -> scrview.Picture:
    """Any Pillow image as an SCR picture, as saving it writes it."""
    colours = _own_colours(image)
    if colours is not None:
        return scrview.from_indexed(
            image.tobytes(), colours, *image.size, palette=palette, dither=dither
        )
    rgb = _over_black(image)
    return scrview.from_image(rgb.tobytes(), *image.size, palette=palette, dither=dither)


def _own_colours(image: Image.Image) -> Union[bytes, None]:
    """The RGB palette of an indexed image without transparency whose
    indices all lie in it, which can be kept exactly; else None."""
    if image.mode != "P" or "transparency" in image.info:
        return None
    if image.palette is None or image.palette.mode != "RGB":
        return None
    colours = bytes(image.getpalette() or b"")
    if not colours or image.getextrema()[1] >= len(colours) // 3:
        return None
    return colours


def _over_black(image: Image.Image) -> Image.Image:
    """The image in RGB, its transparent parts over black, as the
    converter takes a decoded image."""
    has_alpha = (
        image.mode in ("RGBA", "RGBa", "LA", "La", "PA")
        or "transparency" in image.info
        or (image.mode == "P" and image.palette is not None and image.palette.mode == "RGBA")
    )
    if not has_alpha:
        return image if image.mode == "RGB" else image.convert("RGB")
    black = Image.new("RGBA", image.size, (0, 0, 0, 255))
    return Image.alpha_composite(black, image.convert("RGBA")).convert("RGB")


def _one_line(text: str) -> str:
    """The text as one line of a message shows it, as scrconv writes it: a
    control character, which would end the line, as its escape (\\n, \\x1b)."""
    return "".join(repr(c)[1:-1] if unicodedata.category(c) == "Cc" else c for c in text)


def _name_of(image_file: ImageFile.ImageFile) -> str:
    name = image_file.filename or getattr(image_file.fp, "name", "")
    return os.fsdecode(name) if isinstance(name, (str, bytes, os.PathLike)) else ""


def _outside_stacklevel() -> int:
    """The stack level of the first caller outside Pillow and scrview, for a
    warning that names the line that opened the file."""
    level, frame = 2, sys._getframe(2)
    while frame is not None and frame.f_globals.get("__name__", "").split(".")[0] in (
        "PIL",
        "scrview",
    ):
        level, frame = level + 1, frame.f_back
    return level


class ScrImageFile(ImageFile.ImageFile):
    """An SCR picture opened by Pillow."""

    format = FORMAT
    format_description = "EGA screen picture"

    def _open(self) -> None:
        name = _name_of(self)
        head = self.fp.read(scrview.FILE_BYTES + 1)
        if not scrview.is_scr(head, name):
            raise SyntaxError("not an SCR picture")
        try:
            picture = scrview.decode(head, warn=False)
        except scrview.ScrError as error:
            raise UnidentifiedImageError(f"{_one_line(name)}: {error}") from error
        if not picture.complete:
            warnings.warn(
                f"{_one_line(name)}: {picture.warning}" if name else picture.warning,
                scrview.ShortFileWarning,
                stacklevel=_outside_stacklevel(),
            )
        # Pillow 10.1 made the mode a property of its own.
        if isinstance(getattr(type(self), "mode", None), property):
            self._mode = "P"
        else:
            self.mode = "P"
        self._size = (picture.width, picture.height)
        self.palette = ImagePalette.raw("RGB", scrview.palette_rgb(picture.palette))
        self.info["complete"] = picture.complete
        self.tile = [(FORMAT, (0, 0) + self.size, 0, None)]


class ScrDecoder(ImageFile.PyDecoder):
    """The attributes of an SCR file, read from its start."""

    _pulls_fd = True

    def decode(self, buffer: bytes) -> Tuple[int, int]:
        picture = scrview.decode(self.fd.read(scrview.FILE_BYTES + 1), warn=False)
        self.set_as_raw(picture.attributes, "P")
        return -1, 0


def _save(image: Image.Image, fp: IO[bytes], filename: Union[str, bytes]) -> None:
    options = image.encoderinfo
    picture = to_picture(
        image, palette=options.get("palette", "best"), dither=options.get("dither", "fs")
    )
    fp.write(scrview.encode(picture.palette, picture.attributes))


Image.register_open(FORMAT, ScrImageFile)
# First of the formats: Pillow's own that have no signature (TGA) or a
# short one would take some SCR pictures for theirs.
Image.ID.remove(FORMAT)
Image.ID.insert(0, FORMAT)
Image.register_decoder(FORMAT, ScrDecoder)
Image.register_save(FORMAT, _save)
Image.register_extension(FORMAT, ".scr")
Image.register_mime(FORMAT, MIME_TYPE)
