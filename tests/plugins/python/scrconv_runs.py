"""What the tests of the Python module compare with: scrconv's outputs for
the samples and fixtures, whose paths CTest gives in the environment."""

import io
import os
import struct
import subprocess
import tempfile
import unittest
from typing import List, Optional, Tuple

from PIL import Image

SAMPLES = os.environ["SCRVIEW_SAMPLES"]
FIXTURES = os.environ["SCRVIEW_FIXTURES"]
SCRCONV = os.environ["SCRVIEW_SCRCONV"]
SAMPLE_NAMES = sorted(name for name in os.listdir(SAMPLES) if name.endswith(".SCR"))


def sample(name: str) -> str:
    return os.path.join(SAMPLES, name)


def fixture(name: str) -> str:
    return os.path.join(FIXTURES, name)


def read(path: str) -> bytes:
    with open(path, "rb") as file:
        return file.read()


def png_chunk(data: bytes, kind: bytes) -> Optional[bytes]:
    """The data of a PNG file's first chunk of this kind."""
    at = 8
    while at + 8 <= len(data):
        (length,) = struct.unpack(">I", data[at : at + 4])
        if data[at + 4 : at + 8] == kind:
            return data[at + 8 : at + 8 + length]
        at += 12 + length
    return None


def png_attributes(data: bytes) -> Tuple[bytes, bytes]:
    """scrconv's PNG of an SCR picture, read by Pillow, as each pixel's
    attribute and the 16 attributes' RGB (48 bytes). A picture of at most
    four attributes is written at one or two bits a pixel, and its egAT chunk
    holds the 16 colours and each index's attribute."""
    image = Image.open(io.BytesIO(data))
    image.load()
    chunk = png_chunk(data, b"egAT")
    if chunk is None:
        return image.tobytes(), bytes(image.getpalette()[:48])
    attribute_of = chunk[48:] + bytes(256 - len(chunk[48:]))
    return image.tobytes().translate(attribute_of), chunk[:48]


class ScratchTest(unittest.TestCase):
    """A test with a scratch directory of its own."""

    def setUp(self) -> None:
        self._scratch = tempfile.TemporaryDirectory()
        self.scratch = self._scratch.name

    def tearDown(self) -> None:
        self._scratch.cleanup()

    def path(self, name: str) -> str:
        return os.path.join(self.scratch, name)

    def scrconv_run(self, *args: str) -> Tuple[int, List[str], List[str]]:
        """scrconv's exit status, its output and its messages, by line."""
        run = subprocess.run([SCRCONV, *args], capture_output=True, text=True, check=False)
        return run.returncode, run.stdout.splitlines(), run.stderr.splitlines()

    def scrconv_output(self, name: str, *args: str) -> bytes:
        """The bytes of the file NAME in the scratch directory that
        scrconv ARGS... NAME writes."""
        out = self.path(name)
        status, _, messages = self.scrconv_run(*args, out)
        self.assertEqual(status, 0, f"scrconv {' '.join(args)}: {messages}")
        return read(out)
