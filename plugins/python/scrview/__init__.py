"""SCR pictures for Python: one screen of the EGA 640 x 350, 16-colour mode.

An SCR file is a 16-byte palette (each an EGA colour 0-63) and four bit
planes, 112016 bytes. This package reads and writes them and converts any
image into one as scrconv does:

    picture = scrview.decode(open("X.SCR", "rb").read())
    picture.palette      # 16 EGA colours, attribute order
    picture.attributes   # 640 x 350 attributes, row after row
    scrview.encode(picture.palette, picture.attributes)   # the file's bytes

Importing scrview.pillow lets Pillow open and save SCR pictures.
"""

from ._scrview import (
    FILE_BYTES,
    HEIGHT,
    WIDTH,
    Picture,
    ScrError,
    ShortFileWarning,
    __version__,
    decode,
    encode,
    four_thirds,
    from_image,
    from_indexed,
    is_scr,
    palette_rgb,
)

__all__ = [
    "__version__",
    "FILE_BYTES",
    "HEIGHT",
    "WIDTH",
    "Picture",
    "ScrError",
    "ShortFileWarning",
    "decode",
    "encode",
    "four_thirds",
    "from_image",
    "from_indexed",
    "is_scr",
    "palette_rgb",
]
