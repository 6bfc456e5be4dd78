// Appended to the decoders' module (scrview-decoders.js): makeScr(file)
// gives the bytes of the SCR file that scrconv makes of an image File or
// Blob, and throws scrconv's reason where it refuses it. The file is read
// where it lies (WORKERFS), as far as the decoders read it: a file over the
// limits costs none of its bytes.
Module["makeScr"] = function (file) {
  // The image keeps its extension, which names a format that has no
  // signature (TGA); an SCR name would make it a picture to be turned into
  // a PNG, so the contents alone say what it is.
  const found = /\.[^./]*$/.exec(file.name || "");
  const extension = found ? found[0] : "";
  const name = "image" + (/^\.scr$/i.test(extension) ? "" : extension);
  FS.mkdir("/in");
  FS.mount(WORKERFS, { blobs: [{ name, data: file }] }, "/in");
  FS.mkdir("/out");
  const input = allocateUTF8("/in/" + name);
  const output = allocateUTF8("/out/image.SCR");
  try {
    if (Module["_scrview_make_scr"](input, output) !== 0) {
      throw new Error(UTF8ToString(Module["_scrview_make_scr_reason"]()));
    }
    return FS.readFile("/out/image.SCR");
  } finally {
    _free(input);
    _free(output);
  }
};
