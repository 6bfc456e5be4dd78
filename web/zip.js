// A ZIP archive of stored (uncompressed) files, enough to hand several PNG
// files to the user as one download: zip.js makes it, page.js uses it. It
// says that it was made on Unix, so that unzip takes the UTF-8 names as
// they are, and dates every file with the time it was made.
'use strict';

const scrviewZip = (() => {
  const crcTable = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });

  function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }

  const kMadeOnUnix = (3 << 8) | 20;        // version made by: Unix, ZIP 2.0
  const kFileMode = (0o100644 << 16) >>> 0;  // external attributes: a file, rw-r--r--
  const kUtf8Names = 0x0800;

  // The date and time fields of MS-DOS, in local time, and the extended
  // timestamp field (UTC seconds) that Info-ZIP's unzip prefers.
  function timeFields(date) {
    const year = Math.min(Math.max(date.getFullYear(), 1980), 2107);
    return {
      dosTime: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
      dosDate: ((year - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
      unixSeconds: Math.floor(date.getTime() / 1000) >>> 0,
    };
  }

  function timestampField(unixSeconds) {
    const field = new DataView(new ArrayBuffer(9));
    field.setUint16(0, 0x5455, true);  // "UT"
    field.setUint16(2, 5, true);
    field.setUint8(4, 1);               // the modification time follows
    field.setUint32(5, unixSeconds, true);
    return new Uint8Array(field.buffer);
  }

  // entries: [[name, Uint8Array]]; the archive's bytes, every file dated `date`.
  function make(entries, date = new Date()) {
    const encoder = new TextEncoder();
    const time = timeFields(date);
    const extra = timestampField(time.unixSeconds);
    const parts = [];
    const central = [];
    let offset = 0;
    for (const [name, data] of entries) {
      const nameBytes = encoder.encode(name);
      const crc = crc32(data);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034B50, true);
      local.setUint16(4, 20, true);
      local.setUint16(6, kUtf8Names, true);
      local.setUint16(10, time.dosTime, true);
      local.setUint16(12, time.dosDate, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, data.length, true);
      local.setUint32(22, data.length, true);
      local.setUint16(26, nameBytes.length, true);
      local.setUint16(28, extra.length, true);
      const record = new DataView(new ArrayBuffer(46));
      record.setUint32(0, 0x02014B50, true);
      record.setUint16(4, kMadeOnUnix, true);
      record.setUint16(6, 20, true);
      record.setUint16(8, kUtf8Names, true);
      record.setUint16(12, time.dosTime, true);
      record.setUint16(14, time.dosDate, true);
      record.setUint32(16, crc, true);
      record.setUint32(20, data.length, true);
      record.setUint32(24, data.length, true);
      record.setUint16(28, nameBytes.length, true);
      record.setUint16(30, extra.length, true);
      record.setUint32(38, kFileMode, true);
      record.setUint32(42, offset, true);
      parts.push(new Uint8Array(local.buffer), nameBytes, extra, data);
      central.push(new Uint8Array(record.buffer), nameBytes, extra);
      offset += 30 + nameBytes.length + extra.length + data.length;
    }
    const centralSize = central.reduce((sum, part) => sum + part.length, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054B50, true);
    end.setUint16(8, entries.length, true);
    end.setUint16(10, entries.length, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...central, new Uint8Array(end.buffer)], { type: 'application/zip' });
  }

  return { make, crc32 };
})();
