// Image files whose headers claim a size and that hold (almost) no pixels:
// a few bytes each, for the limits that must refuse them before decoding.
import zlib from 'node:zlib';

const le16 = (v) => [v & 0xFF, (v >> 8) & 0xFF];
const le32 = (v) => [...le16(v & 0xFFFF), ...le16(Math.floor(v / 65536))];
const be16 = (v) => [(v >> 8) & 0xFF, v & 0xFF];
const be32 = (v) => [...be16(Math.floor(v / 65536)), ...be16(v & 0xFFFF)];
const ascii = (text) => [...text].map((c) => c.charCodeAt(0));

function pngChunk(type, data) {
  const body = Buffer.from([...ascii(type), ...data]);
  return [...be32(data.length), ...body, ...be32(zlib.crc32(body))];
}

// format -> (width, height) -> bytes
export const claimedSize = {
  png: (w, h) => Buffer.from([0x89, ...ascii('PNG\r\n\x1a\n'),
    ...pngChunk('IHDR', [...be32(w), ...be32(h), 8, 2, 0, 0, 0]),
    ...pngChunk('IDAT', [...zlib.deflateSync(Buffer.alloc(0))]), ...pngChunk('IEND', [])]),
  jpg: (w, h) => Buffer.from([0xFF, 0xD8,
    0xFF, 0xE0, ...be16(16), ...ascii('JFIF\0'), 1, 1, 0, ...be16(1), ...be16(1), 0, 0,
    0xFF, 0xC0, ...be16(17), 8, ...be16(h), ...be16(w), 3,
    1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1,
    0xFF, 0xDA, ...be16(12), 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0, 0xFF, 0xD9]),
  gif: (w, h) => Buffer.from([...ascii('GIF89a'), ...le16(w), ...le16(h), 0, 0, 0,
    0x2C, ...le16(0), ...le16(0), ...le16(w), ...le16(h), 0, 2, 0, 0x3B]),
  bmp: (w, h) => Buffer.from([...ascii('BM'), ...le32(54), 0, 0, 0, 0, ...le32(54),
    ...le32(40), ...le32(w), ...le32(h), ...le16(1), ...le16(24), ...le32(0), ...le32(0),
    ...le32(2835), ...le32(2835), ...le32(0), ...le32(0)]),
  webp: (w, h) => Buffer.from([...ascii('RIFF'), ...le32(22), ...ascii('WEBPVP8X'), ...le32(10),
    0, 0, 0, 0, ...le32(w - 1).slice(0, 3), ...le32(h - 1).slice(0, 3)]),
  tif: (w, h) => {
    // The tags that a reader wants before it looks at the size, in their order.
    const tags = [[256, 4, w], [257, 4, h], [258, 3, 8], [259, 3, 1], [262, 3, 1], [273, 4, 0],
      [277, 3, 1], [278, 4, h], [279, 4, 0]];
    return Buffer.from([...ascii('II*\0'), ...le32(8), ...le16(tags.length),
      ...tags.flatMap(([tag, type, value]) => [...le16(tag), ...le16(type), ...le32(1),
        ...le32(value)]), ...le32(0)]);
  },
};
