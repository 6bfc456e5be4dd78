// Appended to the module: runMain(args) runs main() to its real end, also
// when it gives the browser its turn on the way (ASYNCIFY), and resolves to
// the exit status.
Module["runMain"] = function (args) {
  const status = Module["callMain"](args);
  if (Asyncify.currData) return Asyncify.whenDone();
  return Promise.resolve(status);
};

// A key press from the page; the number of keys it typed (0: not the
// program's). Called straight, not through ccall, which would take a call
// made while main() sleeps for a sleeping call of its own.
Module["typeKey"] = function (key, code, modifiers) {
  const k = allocateUTF8(key);
  const c = allocateUTF8(code);
  try {
    const typed = Module["_scrview_key"](k, c, modifiers);
    if (typed > 0 && Module["scrviewWake"]) Module["scrviewWake"]();
    return typed;
  } finally {
    _free(k);
    _free(c);
  }
};

// The bytes of the last conversion; throws its message when it failed.
function conversionResult(status) {
  const data = Module["_scrview_result_data"]();
  const size = Module["_scrview_result_size"]();
  if (status !== 0) throw new Error(UTF8ToString(data, size));
  return HEAPU8.slice(data, data + size);
}

// The palette PNG of an SCR file, as scrconv writes it.
Module["pngOfScr"] = function (bytes) {
  const ptr = _malloc(Math.max(bytes.length, 1));
  if (!ptr) throw new Error("too large: out of memory");
  try {
    HEAPU8.set(bytes, ptr);
    return conversionResult(Module["_scrview_png_of_scr"](ptr, bytes.length));
  } finally {
    _free(ptr);
  }
};

// Ends a run that waits or works, at its next poll.
Module["endRun"] = function () {
  Module["_scrview_end"]();
  if (Module["scrviewWake"]) Module["scrviewWake"]();
};

// The page's own entry points (frontend/browser/): their bytes, or their
// failure's message thrown.
function pageResult(status) {
  const data = Module["_scrview_page_result_data"]();
  const size = Module["_scrview_page_result_size"]();
  if (status !== 0) throw new Error(UTF8ToString(data, size));
  return HEAPU8.slice(data, data + size);
}

function withBytes(bytes, call) {
  const ptr = _malloc(Math.max(bytes.length, 1));
  if (!ptr) throw new Error("too large: out of memory");
  try {
    HEAPU8.set(bytes, ptr);
    return call(ptr, bytes.length);
  } finally {
    _free(ptr);
  }
}

// The 640 x 480 PNG of `scrconv --aspect`.
Module["png43OfScr"] = function (bytes) {
  return withBytes(bytes, (ptr, size) => pageResult(Module["_scrview_png_43_of_scr"](ptr, size)));
};

// A PNG of the picture at 4:3, its longest side `longestSide` pixels.
Module["thumbnailOfScr"] = function (bytes, longestSide) {
  return withBytes(bytes, (ptr, size) =>
    pageResult(Module["_scrview_thumbnail_of_scr"](ptr, size, longestSide)));
};

// The DOS path of host file `hostPath` on drive C: at `cRoot`.
Module["dosPath"] = function (hostPath, cRoot) {
  const path = allocateUTF8(hostPath);
  const root = allocateUTF8(cRoot);
  try {
    return new TextDecoder().decode(pageResult(Module["_scrview_dos_path"](path, root)));
  } finally {
    _free(path);
    _free(root);
  }
};

// The running program's screen as text: { rows: [80 characters], colours:
// [foreground, background per cell, 255 where unreadable] }, or null in text
// mode. `font`: the bytes of the viewer's font (empty: the built-in one).
Module["screenText"] = function (font) {
  const bytes = withBytes(font, (ptr, size) => pageResult(Module["_scrview_screen_text"](ptr, size)));
  if (bytes.length === 0) return null;
  const cells = 21 * 80;
  const text = new TextDecoder().decode(bytes.subarray(cells * 2));
  return { colours: bytes.subarray(0, cells * 2), rows: text.split("\n").slice(0, 21) };
};
