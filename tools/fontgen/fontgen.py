#!/usr/bin/env python3
"""Builds scrview's bitmap fonts from a PCF console font.

Writes three raw fonts in the Kamenicky code page, 256 glyphs in code order,
one byte per pixel row (bit 7 leftmost):

  kamenic.fon       8 x 16, the viewer's font
  adapter8x16.fon   8 x 16, the adapter's text-mode font
  adapter8x14.fon   8 x 14, the adapter's graphics-mode font

The source is the Unicode PCF build of a freely licensed console font (Debian's
xfonts-terminus), which has every character of the code page, the PC symbols
of codes 0x01-0x1F and 0x7F included; codes 0x00, 0x20 and 0xFF are blank.

Usage: fontgen.py [--source-dir DIR] [--code-page FILE] OUTPUT_DIR
Only the standard library is used; this runs only when the fonts are remade.
"""

import argparse
import gzip
import os
import struct
import sys

# PCF table types.
PCF_PROPERTIES = 1 << 0
PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8

PCF_COMPRESSED_METRICS = 0x100
PCF_BYTE_MSB = 1 << 2
PCF_BIT_MSB = 1 << 3

# Which source file each output comes from: (output name, source PCF, cell height).
OUTPUTS = [
    ("kamenic.fon", "ter-u16n_unicode.pcf.gz", 16),
    ("adapter8x16.fon", "ter-u16b_unicode.pcf.gz", 16),
    ("adapter8x14.fon", "ter-u14b_unicode.pcf.gz", 14),
]

BLANK_CODES = (0x00, 0x20, 0xFF)


class PcfFont:
    """The glyphs of a PCF font as {code point: rows of pixel bits} in a fixed cell."""

    def __init__(self, data):
        if data[:4] != b"\x01fcp":
            raise ValueError("not a PCF font")
        (count,) = struct.unpack_from("<i", data, 4)
        self.tables = {}
        for i in range(count):
            kind, fmt, size, offset = struct.unpack_from("<iiii", data, 8 + 16 * i)
            self.tables[kind] = (fmt, offset, size)
        self.data = data
        self._read_accelerators()
        self._read_metrics()
        self._read_bitmaps()
        self._read_encodings()

    def _table(self, kind):
        fmt, offset, _ = self.tables[kind]
        (inner_fmt,) = struct.unpack_from("<i", self.data, offset)
        endian = ">" if inner_fmt & PCF_BYTE_MSB else "<"
        return inner_fmt, offset + 4, endian

    def _read_accelerators(self):
        kind = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in self.tables else PCF_ACCELERATORS
        _, pos, e = self._table(kind)
        self.ascent, self.descent = struct.unpack_from(e + "ii", self.data, pos + 8)

    def _read_metrics(self):
        fmt, pos, e = self._table(PCF_METRICS)
        self.metrics = []
        if fmt & PCF_COMPRESSED_METRICS:
            (n,) = struct.unpack_from(e + "h", self.data, pos)
            pos += 2
            for i in range(n):
                lsb, rsb, width, asc, desc = (b - 0x80 for b in self.data[pos + 5 * i : pos + 5 * i + 5])
                self.metrics.append((lsb, rsb, width, asc, desc))
        else:
            (n,) = struct.unpack_from(e + "i", self.data, pos)
            pos += 4
            for i in range(n):
                lsb, rsb, width, asc, desc, _ = struct.unpack_from(e + "hhhhhH", self.data, pos + 12 * i)
                self.metrics.append((lsb, rsb, width, asc, desc))

    def _read_bitmaps(self):
        fmt, pos, e = self._table(PCF_BITMAPS)
        (n,) = struct.unpack_from(e + "i", self.data, pos)
        offsets = struct.unpack_from(e + "%di" % n, self.data, pos + 4)
        sizes = struct.unpack_from(e + "4i", self.data, pos + 4 + 4 * n)
        pad = 1 << (fmt & 3)
        unit = 1 << ((fmt >> 4) & 3)
        bits_msb = bool(fmt & PCF_BIT_MSB)
        bytes_msb = bool(fmt & PCF_BYTE_MSB)
        base = pos + 4 + 4 * n + 16
        blob = self.data[base : base + sizes[fmt & 3]]
        self.glyph_rows = []
        for i in range(n):
            lsb, rsb, _, asc, desc = self.metrics[i]
            width, height = rsb - lsb, asc + desc
            stride = (width + 7) // 8
            stride = (stride + pad - 1) // pad * pad
            rows = []
            for r in range(height):
                raw = bytearray(blob[offsets[i] + r * stride : offsets[i] + (r + 1) * stride])
                if unit > 1 and bits_msb != bytes_msb:
                    for k in range(0, len(raw), unit):
                        raw[k : k + unit] = raw[k : k + unit][::-1]
                bits = []
                for x in range(width):
                    byte = raw[x // 8]
                    bit = (byte >> (7 - x % 8)) & 1 if bits_msb else (byte >> (x % 8)) & 1
                    bits.append(bit)
                rows.append(bits)
            self.glyph_rows.append(rows)

    def _read_encodings(self):
        _, pos, e = self._table(PCF_BDF_ENCODINGS)
        min2, max2, min1, max1, _ = struct.unpack_from(e + "5h", self.data, pos)
        pos += 10
        cols = max2 - min2 + 1
        self.index = {}
        for b1 in range(min1, max1 + 1):
            for b2 in range(min2, max2 + 1):
                (g,) = struct.unpack_from(e + "H", self.data, pos + 2 * ((b1 - min1) * cols + (b2 - min2)))
                if g != 0xFFFF:
                    self.index[(b1 << 8) | b2] = g

    def cell(self, code_point):
        """The glyph as cell-height bytes of 8 pixels, or None when the font lacks it."""
        g = self.index.get(code_point)
        if g is None:
            return None
        lsb, _, _, asc, _ = self.metrics[g]
        height = self.ascent + self.descent
        out = [0] * height
        for r, bits in enumerate(self.glyph_rows[g]):
            y = self.ascent - asc + r
            if not 0 <= y < height:
                continue
            for x, bit in enumerate(bits):
                col = lsb + x
                if bit and 0 <= col < 8:
                    out[y] |= 0x80 >> col
        return out


def read_code_page(path):
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            code, uni = line.split()[:2]
            table[int(code, 16)] = int(uni[2:], 16)
    if sorted(table) != list(range(256)):
        raise ValueError("code page table must list all 256 codes")
    return table


def build_font(font, code_page, height):
    out = bytearray()
    for code in range(256):
        if code in BLANK_CODES:
            out += bytes(height)
            continue
        rows = font.cell(code_page[code])
        if rows is None:
            raise ValueError("the font has no glyph for code 0x%02X (U+%04X)" % (code, code_page[code]))
        if len(rows) != height:
            raise ValueError("font cell is %d rows, expected %d" % (len(rows), height))
        out += bytes(rows)
    return bytes(out)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-dir", default="/usr/share/fonts/X11/misc")
    parser.add_argument("--code-page", default=os.path.join(here, "kamenicky.txt"))
    parser.add_argument("output_dir")
    args = parser.parse_args(argv)
    code_page = read_code_page(args.code_page)
    os.makedirs(args.output_dir, exist_ok=True)
    for name, source, height in OUTPUTS:
        with gzip.open(os.path.join(args.source_dir, source), "rb") as f:
            font = PcfFont(f.read())
        if font.ascent + font.descent != height:
            raise ValueError("%s is not %d pixels high" % (source, height))
        data = build_font(font, code_page, height)
        with open(os.path.join(args.output_dir, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
