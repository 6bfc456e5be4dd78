"""The module scrview against scrconv: decoding, encoding, converting and
the 4:3 view give scrconv's bytes, short and damaged files and refused
images scrconv's reasons; and the rule that tells an SCR file."""

import ast
import io
import pathlib
import re
import struct
import unittest
import warnings
import zlib
from typing import List

from PIL import Image  # reads scrconv's PNG files

import scrview
from image_files import small_image_files
from scrconv_runs import (
    FIXTURES,
    SAMPLE_NAMES,
    ScratchTest,
    fixture,
    png_attributes,
    read,
    sample,
)


def png(data: bytes) -> Image.Image:
    image = Image.open(io.BytesIO(data))
    image.load()
    return image


def info_colours(lines: List[str]) -> List[int]:
    """The EGA colour of each attribute in scrconv --info's lines."""
    found = map(re.compile(r"attribute +\d+: EGA +(\d+)").search, lines)
    return [int(match.group(1)) for match in found if match]


def png_header(width: int, height: int) -> bytes:
    """A PNG file that claims an RGB image of this size and holds none."""

    def chunk(kind: bytes, data: bytes) -> bytes:
        crc = zlib.crc32(kind + data)
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IEND", b"")


class DecodeTest(ScratchTest):
    def test_samples_decode_to_the_pixels_and_palette_of_scrconvs_png(self) -> None:
        for name in SAMPLE_NAMES:
            with self.subTest(sample=name):
                picture = scrview.decode(read(sample(name)))
                data = self.scrconv_output("out.png", sample(name))
                image = png(data)
                self.assertEqual((image.mode, image.size), ("P", (640, 350)))
                attributes, colours = png_attributes(data)
                self.assertEqual(picture.attributes, attributes)
                self.assertEqual(scrview.palette_rgb(picture.palette), colours)
                _, out, _ = self.scrconv_run("--info", sample(name))
                self.assertEqual(list(picture.palette), info_colours(out))
                self.assertEqual((picture.complete, picture.header_complete), (True, True))
                self.assertEqual((picture.file_bytes, picture.warning), (scrview.FILE_BYTES, ""))

    def test_encoding_a_decoded_sample_gives_back_its_file(self) -> None:
        for name in SAMPLE_NAMES:
            with self.subTest(sample=name):
                data = read(sample(name))
                picture = scrview.decode(data)
                self.assertEqual(scrview.encode(picture.palette, picture.attributes), data)

    def test_short_files_decode_with_blanks_and_scrconvs_warning(self) -> None:
        testcard = read(sample("TESTCARD.SCR"))
        rows = [
            ("short.scr", read(fixture("short.scr")), True),
            ("header_only_part.scr", read(fixture("header_only_part.scr")), False),
            ("empty.scr", b"", False),
            ("one_byte_short.scr", testcard[:-1], True),
        ]
        for name, data, header_complete in rows:
            with self.subTest(file=name, bytes=len(data)):
                path = self.path(name)
                pathlib.Path(path).write_bytes(data)
                with self.assertWarns(scrview.ShortFileWarning) as caught:
                    picture = scrview.decode(data)
                self.assertEqual(caught.filename, __file__)
                self.assertEqual(
                    (picture.complete, picture.header_complete), (False, header_complete)
                )
                self.assertEqual(picture.file_bytes, len(data))
                self.assertEqual(str(caught.warning), picture.warning)
                status, _, messages = self.scrconv_run(path, self.path("out.png"))
                self.assertEqual(status, 0, messages)
                self.assertEqual(messages, [f"scrconv: {path}: warning: {picture.warning}"])
                attributes, colours = png_attributes(read(self.path("out.png")))
                self.assertEqual(picture.attributes, attributes)
                self.assertEqual(scrview.palette_rgb(picture.palette), colours)

    def test_a_short_file_warns_only_when_asked_to(self) -> None:
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            picture = scrview.decode(read(fixture("short.scr")), warn=False)
        self.assertEqual(caught, [])
        self.assertFalse(picture.complete)

    def test_a_damaged_file_raises_scrconvs_reason(self) -> None:
        path = fixture("byte64.scr")
        with self.assertRaises(scrview.ScrError) as raised:
            scrview.decode(read(path))
        self.assertIsInstance(raised.exception, ValueError)
        status, _, messages = self.scrconv_run(path, self.path("out.png"))
        self.assertEqual(status, 1)
        self.assertEqual(messages, [f"scrconv: {path}: {raised.exception}"])
        self.assertEqual(str(raised.exception), "palette byte 3 is 64 (at most 63)")


class ConvertTest(ScratchTest):
    def test_images_convert_to_scrconvs_bytes_with_each_option(self) -> None:
        rows = [
            ("known.png", "fs", "best"),
            ("known.png", "fs", "default"),
            ("known.png", "ordered", "best"),
            ("known.png", "ordered", "default"),
            ("known.png", "none", "best"),
            ("known.png", "none", "default"),
            ("coffee_small.png", "fs", "best"),
        ]
        for name, dither, palette in rows:
            with self.subTest(image=name, dither=dither, palette=palette):
                image = Image.open(fixture(name)).convert("RGB")
                picture = scrview.from_image(
                    image.tobytes(), *image.size, palette=palette, dither=dither
                )
                expected = self.scrconv_output(
                    "out.SCR", "--dither", dither, "--palette", palette, fixture(name)
                )
                self.assertEqual(scrview.encode(picture.palette, picture.attributes), expected)
                self.assertTrue(picture.complete)

    def test_a_picture_given_as_pixels_is_kept_as_scrconv_keeps_it(self) -> None:
        for name in ["TESTCARD.SCR", "SHADES.SCR"]:
            with self.subTest(sample=name):
                data = read(sample(name))
                indexed = png(self.scrconv_output("indexed.png", sample(name)))
                colours = bytes(indexed.getpalette())
                picture = scrview.from_indexed(indexed.tobytes(), colours, 640, 350)
                self.assertEqual(scrview.encode(picture.palette, picture.attributes), data)
                self.assertEqual(self.scrconv_output("back.SCR", self.path("indexed.png")), data)
                # In RGB the colours go to their default attributes, as scrconv puts them.
                indexed.convert("RGB").save(self.path("rgb.png"))
                rgb = scrview.from_image(indexed.convert("RGB").tobytes(), 640, 350)
                self.assertEqual(
                    scrview.encode(rgb.palette, rgb.attributes),
                    self.scrconv_output("rgb.SCR", self.path("rgb.png")),
                )

    def test_the_four_thirds_view_is_scrconvs_aspect_png(self) -> None:
        for name, scale in [("TESTCARD.SCR", 1), ("COFFEE.SCR", 1), ("PATTERN.SCR", 2)]:
            with self.subTest(sample=name, scale=scale):
                picture = scrview.decode(read(sample(name)))
                rgb = scrview.four_thirds(picture.palette, picture.attributes, scale)
                image = png(
                    self.scrconv_output("out.png", "--aspect", "--scale", str(scale), sample(name))
                )
                self.assertEqual((image.mode, image.size), ("RGB", (640 * scale, 480 * scale)))
                self.assertEqual(rgb, image.tobytes())

    def test_images_over_the_limits_are_refused_with_scrconvs_reasons(self) -> None:
        for width, height in [(40000, 1), (1, 40000), (20000, 20000)]:
            with self.subTest(width=width, height=height):
                path = self.path("large.png")
                pathlib.Path(path).write_bytes(png_header(width, height))
                status, _, messages = self.scrconv_run(path, self.path("out.SCR"))
                self.assertEqual(status, 1)
                with self.assertRaises(ValueError) as raised:
                    scrview.from_image(b"", width, height)
                self.assertEqual(messages, [f"scrconv: {path}: {raised.exception}"])


class ArgumentTest(unittest.TestCase):
    def test_refused_arguments_say_why(self) -> None:
        picture = scrview.decode(read(sample("TESTCARD.SCR")))
        palette, attributes = picture.palette, picture.attributes
        wrong_pixel = bytearray(attributes)
        wrong_pixel[2 * 640 + 3] = 16
        rows = [
            ("encode", lambda: scrview.encode(bytes(15), attributes),
             "the palette has 15 colours; an SCR picture has 16"),
            ("encode", lambda: scrview.encode(bytes(5) + b"\x40" + bytes(10), attributes),
             "palette colour 5 is 64 (at most 63)"),
            ("encode", lambda: scrview.encode([300] + [0] * 15, attributes),
             "palette holds 300, which is no byte (0-255)"),
            ("encode", lambda: scrview.encode(palette, bytes(100)),
             "the attributes are 100 bytes; 640 × 350 pixels need 224000"),
            ("encode", lambda: scrview.encode(palette, wrong_pixel),
             "the pixel at (3, 2) has attribute 16 (at most 15)"),
            ("from_image", lambda: scrview.from_image(bytes(10), 2, 2),
             "the image has 10 bytes; 2 × 2 RGB pixels need 12"),
            ("from_image", lambda: scrview.from_image(b"", 0, 5), "the image has no pixels"),
            ("from_image", lambda: scrview.from_image(bytes(12), 2, 2, palette="worst"),
             "palette is best or default, not 'worst'"),
            ("from_image", lambda: scrview.from_image(bytes(12), 2, 2, dither="floyd"),
             "dither is fs, ordered or none, not 'floyd'"),
            ("from_indexed", lambda: scrview.from_indexed(bytes([0, 2]), bytes(6), 2, 1),
             "the pixel at (1, 0) has index 2, but the palette has 2 colours"),
            ("from_indexed", lambda: scrview.from_indexed(bytes(2), bytes(4), 2, 1),
             "the palette has 4 bytes; it needs 3 (RGB) for each of 1 to 256 colours"),
            ("four_thirds", lambda: scrview.four_thirds(palette, attributes, 0),
             "scale needs a number from 1 to 8, not 0"),
            ("four_thirds", lambda: scrview.four_thirds(palette, attributes, 9),
             "scale needs a number from 1 to 8, not 9"),
        ]
        for call, run, reason in rows:
            with self.subTest(call=call, reason=reason):
                with self.assertRaises(ValueError) as raised:
                    run()
                self.assertEqual(str(raised.exception), reason)

    def test_any_bytes_like_argument_is_taken(self) -> None:
        picture = scrview.decode(read(sample("COFFEE.SCR")))
        expected = scrview.encode(picture.palette, picture.attributes)
        rows = [
            ("list", list(picture.palette), list(picture.attributes)),
            ("tuple", tuple(picture.palette), bytearray(picture.attributes)),
            ("memoryview", memoryview(bytearray(picture.palette)), memoryview(picture.attributes)),
        ]
        for kind, palette, attributes in rows:
            with self.subTest(kind=kind):
                self.assertEqual(scrview.encode(palette, attributes), expected)
        with self.assertRaises(TypeError):
            scrview.encode("0123456789abcdef", picture.attributes)
        with self.assertRaises(TypeError):
            scrview.encode(picture.palette, memoryview(bytes(448000)).cast("H"))


class RuleTest(unittest.TestCase):
    def test_a_file_is_an_scr_picture_by_its_name_or_its_content(self) -> None:
        testcard = read(sample("TESTCARD.SCR"))
        photo = read(f"{FIXTURES}/known.png")
        rows = [
            ("a picture", testcard, "", True),
            ("a picture of another name", testcard, "picture.bin", True),
            ("a picture named .tga", testcard, "picture.tga", False),
            ("a palette alone", testcard[:16], "", False),
            ("a palette alone named .scr", testcard[:16], "A.SCR", True),
            ("less than a palette", testcard[:10], "", False),
            ("less than a palette named .scr", testcard[:10], "A.SCR", True),
            ("more than a picture", testcard + b"\0", "", False),
            ("more than a picture named .scr", testcard + b"\0", "a.scr", True),
            ("a black picture", bytes(scrview.FILE_BYTES), "", False),
            ("a black picture named .scr", bytes(scrview.FILE_BYTES), "black.scr", True),
            ("a palette byte of 64", read(fixture("byte64.scr")), "x.dat", False),
            ("a PNG", photo, "known.png", False),
            ("a PNG named .Scr", photo, "known.Scr", False),
            ("a path named .scr", testcard[:10], pathlib.Path("dir/card.scr"), True),
        ]
        for what, data, name, expected in rows:
            with self.subTest(file=what, name=str(name)):
                self.assertIs(scrview.is_scr(data[: scrview.FILE_BYTES + 1], name), expected)

    def test_a_small_file_of_another_format_is_no_scr_picture(self) -> None:
        for file in small_image_files():
            head = file.data[: scrview.FILE_BYTES + 1]
            for name in (f"{file.name}.{file.extension}", file.name, f"{file.name}.data"):
                with self.subTest(name=name):
                    self.assertFalse(scrview.is_scr(head, name))
            # Named .scr, a TGA, which has no signature, is what the name says.
            with self.subTest(name=f"{file.name}.scr"):
                self.assertIs(scrview.is_scr(head, f"{file.name}.scr"), file.format == "TGA")


class TypeHintsTest(unittest.TestCase):
    def test_the_type_hints_have_every_call_as_its_help_gives_it(self) -> None:
        stub_path = pathlib.Path(scrview.__file__).parent / "_scrview.pyi"
        stub = {}
        for node in ast.parse(stub_path.read_text()).body:
            if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
                stub[node.name] = node
            elif isinstance(node, ast.AnnAssign) and isinstance(node.target, ast.Name):
                stub[node.target.id] = node
        self.assertEqual(set(scrview.__all__) - set(stub), set())
        for name in scrview.__all__:
            call = getattr(scrview, name)
            if not callable(call) or isinstance(call, type):
                continue
            with self.subTest(call=name):
                signature = call.__doc__.splitlines()[0]
                helped = ast.parse(f"def {signature}: ...").body[0]
                self.assertEqual(parameters(stub[name]), parameters(helped))
                self.assertEqual(ast.unparse(stub[name].returns), ast.unparse(helped.returns))


def parameters(function: ast.FunctionDef) -> List[str]:
    """Each parameter's name, whether it is keyword-only and whether it has a default."""
    arguments = function.args
    plain = [(a.arg, False) for a in arguments.args]
    defaulted = [False] * (len(plain) - len(arguments.defaults)) + [True] * len(arguments.defaults)
    keyword = [(a.arg, True) for a in arguments.kwonlyargs]
    keyword_defaults = [d is not None for d in arguments.kw_defaults]
    described = zip(plain + keyword, defaulted + keyword_defaults)
    return [f"{name} keyword={kw} default={default}" for (name, kw), default in described]


if __name__ == "__main__":
    unittest.main()
