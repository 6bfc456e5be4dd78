"""Pillow with scrview.pillow: SCR pictures open as scrconv decodes them and
are saved as scrconv converts images; damaged and short files give
scrconv's reasons and warnings; the other formats still open as theirs."""

import io
import os
import pathlib
import shutil
import subprocess
import sys
import unittest
import warnings

from PIL import Image, UnidentifiedImageError

import scrview
import scrview.pillow
from image_files import small_image_files
from scrconv_runs import SAMPLE_NAMES, ScratchTest, fixture, png_attributes, read, sample


def loaded(image: Image.Image) -> Image.Image:
    image.load()
    return image


class OpenTest(ScratchTest):
    def test_samples_open_as_scrconvs_indexed_png(self) -> None:
        for name in SAMPLE_NAMES:
            with self.subTest(sample=name):
                with Image.open(sample(name)) as image:
                    self.assertEqual(
                        (image.format, image.mode, image.size), ("SCR", "P", (640, 350))
                    )
                    attributes, colours = png_attributes(
                        self.scrconv_output("out.png", sample(name))
                    )
                    self.assertEqual(bytes(image.getpalette()), colours)
                    self.assertEqual(image.tobytes(), attributes)
                    self.assertTrue(image.info["complete"])
                    picture = scrview.decode(read(sample(name)))
                    self.assertEqual(
                        bytes(image.getpalette()), scrview.palette_rgb(picture.palette)
                    )

    def test_a_picture_is_known_by_its_content_whatever_its_name(self) -> None:
        data = read(sample("ADWAITA.SCR"))
        path = self.path("picture.bin")
        pathlib.Path(path).write_bytes(data)
        expected = scrview.decode(data).attributes
        with open(path, "rb") as file:
            rows = [
                ("a file named .bin", path),
                ("bytes", io.BytesIO(data)),
                ("an open file", file),
            ]
            for what, source in rows:
                with self.subTest(source=what), Image.open(source) as image:
                    self.assertEqual(image.format, "SCR")
                    self.assertEqual(image.tobytes(), expected)

    def test_a_picture_that_pillows_tga_reader_would_take_opens_as_scr(self) -> None:
        # A palette whose bytes say "colour-mapped TGA of 16 x 12" and a
        # first plane byte that is a TGA pixel depth.
        header = bytes([0, 1, 1, 5, 2, 3, 20, 7, 56, 9, 36, 45, 16, 0, 12, 0])
        data = header + bytes([8]) + bytes(scrview.FILE_BYTES - 17)
        self.assertEqual(Image.open(io.BytesIO(data), formats=["TGA"]).format, "TGA")
        with Image.open(io.BytesIO(data)) as image:
            self.assertEqual(image.format, "SCR")
            self.assertEqual(image.tobytes(), scrview.decode(data).attributes)
        # Also when Pillow had loaded its own formats before the plugin.
        path = self.path("tga-like.bin")
        pathlib.Path(path).write_bytes(data)
        code = (
            "import sys; from PIL import Image; Image.init(); import scrview.pillow; "
            "print(Image.open(sys.argv[1]).format)"
        )
        run = subprocess.run(
            [sys.executable, "-c", code, path], capture_output=True, text=True, check=False
        )
        self.assertEqual((run.returncode, run.stdout, run.stderr), (0, "SCR\n", ""))

    def test_other_formats_open_as_theirs(self) -> None:
        rows = [("known.png", "PNG"), ("jpeg/small.jpg", "JPEG")]
        for name, kind in rows:
            with self.subTest(file=name), Image.open(fixture(name)) as image:
                self.assertEqual(image.format, kind)
                image.load()
        # Named .scr, a file with another format's signature is that format.
        path = self.path("photo.scr")
        shutil.copy(fixture("known.png"), path)
        with Image.open(path) as image:
            self.assertEqual(image.format, "PNG")

    def test_a_small_file_of_another_format_opens_as_its_own(self) -> None:
        for file in small_image_files():
            for name in (f"{file.name}.{file.extension}", file.name, f"{file.name}.data"):
                with self.subTest(name=name):
                    path = self.path(name)
                    pathlib.Path(path).write_bytes(file.data)
                    with Image.open(path) as image:
                        self.assertEqual(image.format, file.format)
                    with Image.open(io.BytesIO(file.data)) as image:
                        self.assertEqual(image.format, file.format)


class DamagedTest(ScratchTest):
    def test_a_damaged_file_named_scr_is_refused_with_scrconvs_reason(self) -> None:
        rows = [
            ("byte64.scr", fixture("byte64.scr")),
            ("long.scr", None),
            # A name's control characters are escaped, as scrconv does: one line.
            ("new\nline\x1b.scr", fixture("byte64.scr")),
        ]
        for name, source in rows:
            with self.subTest(file=name):
                path = self.path(name)
                if source is None:
                    data = bytearray(read(sample("TESTCARD.SCR")) + b"x")
                    data[7] = 200
                    pathlib.Path(path).write_bytes(data)
                else:
                    shutil.copy(source, path)
                thumbnail = self.path("out.png")
                status, _, messages = self.scrconv_run("--thumbnail", "16", path, thumbnail)
                self.assertEqual(status, 1)
                with self.assertRaises(UnidentifiedImageError) as raised:
                    Image.open(path)
                self.assertEqual(messages, [f"scrconv: {raised.exception}"])
                self.assertIsInstance(raised.exception.__cause__, scrview.ScrError)

    def test_damaged_bytes_without_a_name_are_no_picture(self) -> None:
        with self.assertRaises(UnidentifiedImageError) as raised:
            Image.open(io.BytesIO(read(fixture("byte64.scr"))))
        self.assertNotIn("palette byte", str(raised.exception))


class ShortTest(ScratchTest):
    def test_a_short_file_opens_with_its_blanks_and_scrconvs_warning(self) -> None:
        rows = [
            ("short.scr", read(fixture("short.scr"))),
            ("header_only_part.scr", read(fixture("header_only_part.scr"))),
            ("empty.scr", b""),
        ]
        for name, data in rows:
            with self.subTest(file=name):
                path = self.path(name)
                pathlib.Path(path).write_bytes(data)
                with self.assertWarns(scrview.ShortFileWarning) as caught:
                    image = Image.open(path)
                self.assertEqual(caught.filename, __file__)
                with image:
                    self.assertFalse(image.info["complete"])
                    warning = scrview.decode(data, warn=False).warning
                    self.assertEqual(str(caught.warning), f"{path}: {warning}")
                    _, _, messages = self.scrconv_run(path, self.path("out.png"))
                    self.assertEqual(messages, [f"scrconv: {path}: warning: {warning}"])
                    attributes, colours = png_attributes(read(self.path("out.png")))
                    self.assertEqual(bytes(image.getpalette()), colours)
                    self.assertEqual(image.tobytes(), attributes)


class EndlessTest(ScratchTest):
    def test_an_endless_file_named_scr_is_read_only_as_far_as_a_picture_goes(self) -> None:
        # In a child with a time limit: a read without end fails the test,
        # rather than hanging it.
        path = self.path("endless.scr")
        os.symlink("/dev/zero", path)
        code = (
            "import sys; import scrview.pillow; from PIL import Image; "
            "image = Image.open(sys.argv[1]); image.load(); "
            "print(image.size, image.info['complete'], image.getextrema())"
        )
        run = subprocess.run(
            [sys.executable, "-c", code, path],
            capture_output=True,
            text=True,
            check=False,
            timeout=60,
        )
        # 112016 zero bytes: a whole picture, black in a black palette.
        self.assertEqual((run.returncode, run.stdout, run.stderr), (0, "(640, 350) True (0, 0)\n", ""))


class SaveTest(ScratchTest):
    def test_an_opened_picture_saves_its_own_bytes(self) -> None:
        for name in SAMPLE_NAMES:
            with self.subTest(sample=name), Image.open(sample(name)) as image:
                image.save(self.path("again.scr"))
                self.assertEqual(read(self.path("again.scr")), read(sample(name)))
                into = io.BytesIO()
                image.copy().save(into, format="SCR")
                self.assertEqual(into.getvalue(), read(sample(name)))

    def test_a_picture_round_trips_through_pillow(self) -> None:
        picture = scrview.decode(read(sample("SCRSHOT.SCR")))
        image = scrview.pillow.to_image(picture)
        image.save(self.path("made.scr"))
        with Image.open(self.path("made.scr")) as again:
            self.assertEqual(again.tobytes(), picture.attributes)
            self.assertEqual(bytes(again.getpalette()), scrview.palette_rgb(picture.palette))

    def test_an_image_saves_as_scrconv_converts_it(self) -> None:
        known = Image.open(fixture("known.png")).convert("RGB")
        with_alpha = known.convert("RGBA")
        with_alpha.putalpha(Image.linear_gradient("L").resize(known.size))
        testcard = Image.open(sample("TESTCARD.SCR"))
        rows = [
            ("RGB", known, {}),
            ("RGB, fs", known, {"dither": "fs", "palette": "default"}),
            ("RGB, ordered", known, {"dither": "ordered", "palette": "best"}),
            ("RGB, none", known, {"dither": "none", "palette": "default"}),
            ("RGBA over black", with_alpha, {}),
            ("grey", known.convert("L"), {"dither": "ordered"}),
            ("256 colours", known.quantize(256), {}),
            ("a picture in RGB", testcard.convert("RGB"), {}),
            ("a picture with 256 palette entries", testcard.convert("RGB").quantize(256), {}),
        ]
        for what, image, options in rows:
            with self.subTest(image=what, **options):
                image.save(self.path("in.png"))
                arguments = [part for key, value in options.items() for part in (f"--{key}", value)]
                expected = self.scrconv_output("expected.SCR", *arguments, self.path("in.png"))
                image.save(self.path("out.scr"), **options)
                self.assertEqual(read(self.path("out.scr")), expected)

    def test_an_indexed_picture_in_ega_colours_keeps_its_attributes(self) -> None:
        for name in ["TESTCARD.SCR", "COFFEE.SCR"]:
            with self.subTest(sample=name):
                indexed = Image.open(io.BytesIO(self.scrconv_output("out.png", sample(name))))
                indexed.save(self.path("out.scr"))
                self.assertEqual(read(self.path("out.scr")), read(sample(name)))

    def test_a_refused_option_says_why_and_leaves_no_file(self) -> None:
        rows = [
            ({"dither": "floyd"}, "dither is fs, ordered or none, not 'floyd'"),
            ({"palette": "worst"}, "palette is best or default, not 'worst'"),
        ]
        for options, reason in rows:
            with self.subTest(**options):
                with self.assertRaises(ValueError) as raised:
                    Image.open(fixture("known.png")).save(self.path("out.scr"), **options)
                self.assertEqual(str(raised.exception), reason)
                self.assertFalse(os.path.exists(self.path("out.scr")))


class RegistrationTest(unittest.TestCase):
    def test_pillow_knows_the_format_by_extension_and_mime_type(self) -> None:
        self.assertEqual(Image.registered_extensions()[".scr"], "SCR")
        self.assertEqual(Image.MIME["SCR"], "image/x-ega-scr")
        self.assertEqual(Image.ID[0], "SCR")
        with warnings.catch_warnings():
            warnings.simplefilter("error")
            Image.init()
        self.assertEqual(Image.ID[0], "SCR")


if __name__ == "__main__":
    unittest.main()
