// What an image file says of itself in its first bytes, read without
// decoding it: its format and its size, held against scrconv's limits, so
// that Make SCR refuses what scrconv refuses, with scrconv's words, before a
// byte of the picture is decoded.
'use strict';

const scrviewImageHeader = (() => {
  const kMaxImagePixels = 100000000;
  const kMaxImageSide = 32768;
  const kMaxFileBytes = 2 ** 30;
  // As much of a file as is read first to learn its size.
  const kHeaderBytes = 256 * 1024;
  const kFormats = 'PNG, JPEG, GIF, BMP, TGA, TIFF or WebP';

  const big16 = (p, at) => (p[at] << 8) | p[at + 1];
  const big32 = (p, at) => ((p[at] << 24) >>> 0) + ((p[at + 1] << 16) | (p[at + 2] << 8) | p[at + 3]);
  const little16 = (p, at) => p[at] | (p[at + 1] << 8);
  const little32 = (p, at) => (little16(p, at) + little16(p, at + 2) * 65536);
  const text = (p, at, n) => String.fromCharCode(...p.subarray(at, at + n));

  function sniff(p, name) {
    if (p.length >= 8 && text(p, 0, 8) === '\x89PNG\r\n\x1a\n') return 'PNG';
    if (p.length >= 3 && p[0] === 0xFF && p[1] === 0xD8 && p[2] === 0xFF) return 'JPEG';
    if (p.length >= 6 && (text(p, 0, 6) === 'GIF87a' || text(p, 0, 6) === 'GIF89a')) return 'GIF';
    if (p.length >= 2 && text(p, 0, 2) === 'BM') return 'BMP';
    if (p.length >= 4 && (text(p, 0, 4) === 'II*\0' || text(p, 0, 4) === 'MM\0*')) return 'TIFF';
    if (p.length >= 12 && text(p, 0, 4) === 'RIFF' && text(p, 8, 4) === 'WEBP') return 'WebP';
    if (/\.(tga|targa|icb|vda|vst)$/i.test(name)) return 'TGA';
    return null;
  }

  function pngSize(p) {
    return p.length >= 24 ? [big32(p, 16), big32(p, 20)] : [0, 0];
  }

  // The frame header, past the markers before it.
  function jpegSize(p) {
    for (let at = 2; at + 4 <= p.length;) {
      if (p[at] !== 0xFF) break;
      const marker = p[at + 1];
      if (marker === 0xFF) { at += 1; continue; }
      const frame = marker >= 0xC0 && marker <= 0xCF && marker !== 0xC4 && marker !== 0xC8 &&
        marker !== 0xCC;
      if (frame && at + 9 <= p.length) return [big16(p, at + 7), big16(p, at + 5)];
      if (marker === 0xDA || marker === 0xD9) break;
      at += 2 + big16(p, at + 2);
    }
    return [0, 0];
  }

  // The logical screen, grown to the first frame where that lies outside it.
  function gifSize(p) {
    if (p.length < 13) return [0, 0];
    let width = little16(p, 6);
    let height = little16(p, 8);
    let at = 13 + ((p[10] & 0x80) ? 3 << ((p[10] & 7) + 1) : 0);
    while (at < p.length) {
      if (p[at] === 0x21 && at + 2 < p.length) {
        at += 2;
        while (at < p.length && p[at] !== 0) at += 1 + p[at];
        at += 1;
      } else if (p[at] === 0x2C && at + 9 <= p.length) {
        width = Math.max(width, little16(p, at + 1) + little16(p, at + 5));
        height = Math.max(height, little16(p, at + 3) + little16(p, at + 7));
        break;
      } else {
        break;
      }
    }
    return [width, height];
  }

  function bmpSize(p) {
    if (p.length < 26) return [0, 0];
    if (little32(p, 14) === 12) return [little16(p, 18), little16(p, 20)];
    const signed = (v) => (v >= 2 ** 31 ? v - 2 ** 32 : v);
    return [signed(little32(p, 18)), Math.abs(signed(little32(p, 22)))];
  }

  function tiffSize(p) {
    if (p.length < 8) return [0, 0];
    const le = p[0] === 0x49;
    const u16 = (at) => (le ? little16(p, at) : big16(p, at));
    const u32 = (at) => (le ? little32(p, at) : big32(p, at));
    const ifd = u32(4);
    if (ifd + 2 > p.length) return [0, 0];
    const found = {};
    for (let i = 0, count = u16(ifd); i < count; ++i) {
      const at = ifd + 2 + i * 12;
      if (at + 12 > p.length) break;
      const tag = u16(at);
      if (tag === 256 || tag === 257) found[tag] = u16(at + 2) === 3 ? u16(at + 8) : u32(at + 8);
    }
    return [found[256] ?? 0, found[257] ?? 0];
  }

  // The first chunk: lossy, lossless or the extended header with the canvas.
  function webpSize(p) {
    if (p.length < 30) return [0, 0];
    const chunk = text(p, 12, 4);
    if (chunk === 'VP8X') {
      return [1 + p[24] + (p[25] << 8) + (p[26] << 16), 1 + p[27] + (p[28] << 8) + (p[29] << 16)];
    }
    if (chunk === 'VP8L' && p[20] === 0x2F) {
      const bits = little32(p, 21);
      return [1 + (bits & 0x3FFF), 1 + Math.floor(bits / 16384) % 16384];
    }
    if (chunk === 'VP8 ' && p[23] === 0x9D && p[24] === 0x01 && p[25] === 0x2A) {
      return [little16(p, 26) & 0x3FFF, little16(p, 28) & 0x3FFF];
    }
    return [0, 0];
  }

  const sizes = { PNG: pngSize, JPEG: jpegSize, GIF: gifSize, BMP: bmpSize, TIFF: tiffSize,
    WebP: webpSize, TGA: (p) => (p.length >= 18 ? [little16(p, 12), little16(p, 14)] : [0, 0]) };

  // { format, width, height } of a file whose first bytes are `bytes`; a
  // size that the bytes do not tell is 0; format null when it is no image
  // that scrconv reads.
  function probe(bytes, name) {
    const format = sniff(bytes, name);
    if (!format) return { format, width: 0, height: 0 };
    const [width, height] = sizes[format](bytes);
    return { format, width, height };
  }

  // Why scrconv refuses this file before decoding it, in its words; null
  // when it does not.
  async function refusal(file) {
    if (file.size === 0) return 'empty file';
    if (file.size > kMaxFileBytes) {
      return `the file is larger than the limit of ${kMaxFileBytes / 2 ** 20} MB`;
    }
    const head = new Uint8Array(await file.slice(0, kHeaderBytes).arrayBuffer());
    const { format, width, height } = probe(head, file.name || '');
    if (!format) return `not an image that scrconv reads (${kFormats})`;
    if (width <= 0 || height <= 0) return null;  // the decoder finds out
    const size = `image is ${width} \u00d7 ${height} pixels`;
    if (width > kMaxImageSide || height > kMaxImageSide) {
      return `${size}, more than the limit of ${kMaxImageSide} pixels a side`;
    }
    if (width * height > kMaxImagePixels) {
      return `${size}, more than the limit of ${kMaxImagePixels / 1e6} megapixels`;
    }
    return null;
  }

  return { probe, refusal };
})();
