// The page of scrview: the loaded pictures as drive C:, the emulated PC on the
// canvas, and the convert library's PNG and SCR making. Every run is a fresh
// instance of the module (a fresh PC) over the same compiled code.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d');
  const list = $('list');
  const statusLine = $('status');
  const programName = 'scrview';
  const kScrBytes = 112016;

  // Path under C: ("PICS/A.SCR") -> bytes.
  const files = new Map();
  let selected = null;
  let compiled = null;   // the WebAssembly.Module
  let tool = null;       // an instance kept for the conversions and the DOS names
  let current = null;    // the instance of the run in progress
  let lastInstance = null;
  let muted = false;
  let audio = null;

  const api = {
    status: null,
    shown: null,           // the loaded file on the screen (its name under C:), or null
    screenFileReports: 0,  // how often the program's host said which file is on the screen
    lastMessages: [],      // what the last run wrote to its error output
    frames: 0,             // frames presented since the page loaded
    lastFrameAt: 0,        // performance.now() of the last frame
    tones: 0,              // tones played (not muted)
  };
  window.scrview = api;

  function say(text) { statusLine.textContent = text; }

  // An error's message in scrconv's words where the runtime gave its own.
  function messageOf(error) {
    const text = String(error?.message ?? error);
    if (/bad_alloc|out of memory|out of bounds/i.test(text)) return 'too large: out of memory';
    return text;
  }

  // The module factory with the compiled code, and the page's side of the host.
  function instantiate(extra) {
    return createScrview(Object.assign({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance));
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.log(text),
      quit: (status, toThrow) => { throw toThrow; },
    }, extra));
  }

  api.ready = (async () => {
    const response = await fetch('scrview.wasm');
    compiled = await WebAssembly.compileStreaming(response);
    tool = await instantiate({});
    api.readyAt = performance.now();
  })();

  // --- the pictures -----------------------------------------------------------

  function isScrName(name) { return /\.scr$/i.test(name); }
  const names = () => [...files.keys()].sort();
  const pictures = () => names().filter(isScrName);
  // The picture that Save PNG saves: the one on the screen, else the chosen one.
  const target = () => api.shown ?? selected;

  // The list box: an option a file, the chosen one selected.
  function showList() {
    list.replaceChildren();
    names().forEach((name, index) => {
      const item = document.createElement('li');
      item.id = `file-${index}`;
      item.dataset.name = name;
      item.textContent = name;
      item.setAttribute('role', 'option');
      item.setAttribute('aria-selected', String(name === selected));
      item.addEventListener('click', () => { select(name); });
      item.addEventListener('dblclick', () => { select(name); view(); });
      list.append(item);
    });
    markSelected();
    $('samples').hidden = files.size > 0;
    showThumbnails();
    showFacts();
  }

  function markSelected() {
    let active = null;
    for (const item of list.children) {
      const chosen = item.dataset.name === selected;
      item.setAttribute('aria-selected', String(chosen));
      if (chosen) active = item;
    }
    if (active) {
      list.setAttribute('aria-activedescendant', active.id);
      active.scrollIntoView({ block: 'nearest' });
    } else {
      list.removeAttribute('aria-activedescendant');
    }
  }

  function select(name) {
    selected = name;
    markSelected();
    showFacts();
  }

  // Arrow keys, Home, End, PgUp, PgDn and a letter choose; Enter views.
  list.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    const all = names();
    if (all.length === 0) return;
    const at = Math.max(0, all.indexOf(selected));
    const moves = {
      ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: all.length - 1,
      PageDown: at + 10, PageUp: at - 10,
    };
    if (event.key in moves) {
      select(all[Math.min(all.length - 1, Math.max(0, moves[event.key]))]);
    } else if (event.key === 'Enter') {
      view();
    } else if (event.key.length === 1 && event.key !== ' ') {
      const letter = event.key.toLowerCase();
      const after = [...all.slice(at + 1), ...all.slice(0, at + 1)];
      const found = after.find((name) => name.toLowerCase().startsWith(letter));
      if (!found) return;
      select(found);
    } else {
      return;
    }
    event.preventDefault();
  });
  list.addEventListener('focus', () => { if (!selected && files.size > 0) select(names()[0]); });

  // The drive C: of the tool instance mirrors the loaded files, so that it
  // names them as the program does.
  let toolDriveFresh = false;
  function toolDrive() {
    if (toolDriveFresh) return;
    const fs = tool.FS;
    const remove = (path) => {
      for (const entry of fs.readdir(path)) {
        if (entry === '.' || entry === '..') continue;
        const child = `${path}/${entry}`;
        if (fs.isDir(fs.stat(child).mode)) { remove(child); fs.rmdir(child); } else fs.unlink(child);
      }
    };
    mkdirs(fs, 'c');
    remove('/c');
    for (const [path, bytes] of files) {
      const slash = path.lastIndexOf('/');
      if (slash > 0) mkdirs(fs, 'c/' + path.slice(0, slash));
      fs.writeFile('/c/' + path, bytes);
    }
    toolDriveFresh = true;
  }

  function dosPathOf(name) {
    try {
      toolDrive();
      return tool.dosPath('/c/' + name, '/c');
    } catch (error) {
      return null;
    }
  }

  // The EGA colours of an SCR file's attributes, in attribute order (the
  // header holds them with bits 1 and 2 of the attribute swapped); the mode
  // set's for a header that is short.
  const kDefaultPalette = [0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63];
  function paletteOf(bytes) {
    if (bytes.length < 16) return kDefaultPalette;
    return kDefaultPalette.map((_, a) => bytes[(a & ~6) | ((a & 2) << 1) | ((a & 4) >> 1)]);
  }
  function egaRgb(colour) {
    const channel = (low, high) => ((colour >> low) & 1) * 0xAA + ((colour >> high) & 1) * 0x55;
    const hex = (v) => v.toString(16).padStart(2, '0');
    return `#${hex(channel(2, 5))}${hex(channel(1, 4))}${hex(channel(0, 3))}`;
  }

  // The picture that Save PNG saves: its host name, its DOS name, its palette.
  function showFacts() {
    const facts = $('facts');
    const name = target();
    if (!name || !files.has(name)) { facts.replaceChildren(); return; }
    const bytes = files.get(name);
    const parts = [document.createTextNode(`${name} · DOS name ${dosPathOf(name) ?? 'none'} · palette `)];
    const palette = paletteOf(bytes);
    if (palette.some((c) => c > 63)) {
      parts.push(document.createTextNode(palette.join(' ') + ' (not an SCR picture)'));
    } else {
      palette.forEach((colour, attribute) => {
        const swatch = document.createElement('span');
        swatch.className = 'swatch';
        swatch.style.background = egaRgb(colour);
        swatch.title = `attribute ${attribute}: EGA ${colour}, ${egaRgb(colour)}`;
        swatch.setAttribute('aria-hidden', 'true');
        parts.push(swatch, document.createTextNode(` ${colour} `));
      });
      if (bytes.length < 16) parts.push(document.createTextNode('(the mode set\'s)'));
    }
    facts.replaceChildren(...parts);
  }

  // The thumbnails of the loaded pictures, 4:3 as the convert library makes
  // them, each a button that views its picture. Made a few at a time.
  const thumbnails = new Map();  // name -> { bytes, url }
  let thumbnailWork = null;
  function showThumbnails() {
    const grid = $('thumbs');
    const wanted = pictures();
    for (const [name, made] of thumbnails) {
      if (files.get(name) !== made.bytes) {
        if (made.url) URL.revokeObjectURL(made.url);
        thumbnails.delete(name);
      }
    }
    grid.replaceChildren(...wanted.map((name) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.name = name;
      button.title = `View ${name}`;
      const image = document.createElement('img');
      image.alt = '';
      const made = thumbnails.get(name);
      if (made?.url) image.src = made.url;
      const label = document.createElement('span');
      label.textContent = name;
      button.append(image, label);
      button.addEventListener('click', () => { select(name); view(); });
      return button;
    }));
    markShown();
    if (!thumbnailWork) thumbnailWork = makeThumbnails().finally(() => { thumbnailWork = null; });
  }

  api.thumbnailsDone = () => thumbnailWork ?? Promise.resolve();

  // Yields to the browser after 16 ms of work, by a message rather than a
  // timer, which the browser holds back.
  function yieldToBrowser() {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = resolve;
      channel.port2.postMessage(0);
    });
  }

  async function makeThumbnails() {
    await api.ready;
    let lastYield = performance.now();
    for (;;) {
      const name = pictures().find((n) => !thumbnails.has(n));
      if (!name) return;
      const bytes = files.get(name);
      let url = null;
      try {
        url = URL.createObjectURL(new Blob([tool.thumbnailOfScr(bytes, 160)], { type: 'image/png' }));
      } catch (error) { /* not a picture: the button keeps its name alone */ }
      thumbnails.set(name, { bytes, url });
      const image = $('thumbs').querySelector(`button[data-name="${CSS.escape(name)}"] img`);
      if (image && url) image.src = url;
      if (performance.now() - lastYield > 16) {
        await yieldToBrowser();
        lastYield = performance.now();
      }
    }
  }

  function markShown() {
    for (const button of $('thumbs').children) {
      button.setAttribute('aria-current', String(button.dataset.name === api.shown));
    }
  }

  async function addFiles(entries, replace) {
    if (replace) files.clear();
    for (const [path, file] of entries) {
      files.set(path, file instanceof Uint8Array ? file : new Uint8Array(await file.arrayBuffer()));
    }
    toolDriveFresh = false;
    if (!files.has(selected)) selected = pictures()[0] ?? null;
    showList();
    say(`${files.size} file${files.size === 1 ? '' : 's'} on drive C:`);
  }

  // A picked folder is drive C: itself: its name is dropped from the paths.
  function underFolder(file) {
    const parts = (file.webkitRelativePath || file.name).split('/');
    return parts.length > 1 ? parts.slice(1).join('/') : parts[0];
  }

  $('files').addEventListener('change', async (event) => {
    await addFiles([...event.target.files].map((f) => [f.name, f]), false);
    event.target.value = '';
  });
  $('folder').addEventListener('change', async (event) => {
    await addFiles([...event.target.files].map((f) => [underFolder(f), f]), true);
    event.target.value = '';
  });

  // Dropped entries: files, and folders read through the entry API.
  function readEntry(entry, prefix, out) {
    if (entry.isFile) {
      return new Promise((resolve) => entry.file((f) => { out.push([prefix + f.name, f]); resolve(); },
                                                  () => resolve()));
    }
    if (!entry.isDirectory) return Promise.resolve();
    const reader = entry.createReader();
    return new Promise((resolve) => {
      const children = [];
      const more = () => reader.readEntries(async (batch) => {
        if (batch.length === 0) {
          for (const child of children) await readEntry(child, prefix + entry.name + '/', out);
          resolve();
        } else {
          children.push(...batch);
          more();
        }
      }, () => resolve());
      more();
    });
  }

  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', async (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    const items = [...event.dataTransfer.items].filter((item) => item.kind === 'file');
    const entries = items.map((item) => item.webkitGetAsEntry?.()).filter(Boolean);
    const found = [];
    for (const entry of entries) await readEntry(entry, '', found);
    // Without the entry API (or for files made by a script): the files alone.
    if (entries.length === 0) {
      for (const file of event.dataTransfer.files) found.push([file.name, file]);
    }
    // The one rule of picking and dropping: files are added to drive C:, a
    // folder replaces it. One folder alone is C:\ itself; with others or
    // with files, each keeps its name in C:\.
    const folders = entries.filter((entry) => entry.isDirectory).length;
    const oneFolder = folders === 1 && entries.length === 1;
    const picked = found.map(([path, f]) => [oneFolder ? path.split('/').slice(1).join('/') : path, f]);
    const photos = picked.filter(([path, f]) => !isScrName(path) && /^image\//.test(f.type));
    await addFiles(picked.filter((p) => !photos.includes(p)), folders > 0);
    for (const [, photo] of photos) await makeScrFromPhoto(photo);
  });

  // An image pasted from the clipboard becomes an SCR picture; pasted SCR
  // files are added. Text typed for the program is its own.
  document.addEventListener('paste', async (event) => {
    if (event.target === $('type-input')) return;
    const data = event.clipboardData;
    let pasted = [...(data?.files ?? [])];
    if (pasted.length === 0) {
      pasted = [...(data?.items ?? [])].filter((i) => i.kind === 'file').map((i) => i.getAsFile());
    }
    if (pasted.length === 0) return;
    event.preventDefault();
    const scr = pasted.filter((f) => isScrName(f.name));
    if (scr.length > 0) await addFiles(scr.map((f) => [f.name, f]), false);
    for (const photo of pasted.filter((f) => !isScrName(f.name))) await makeScrFromPhoto(photo);
  });

  // Files that the system opens with the installed app (its file handlers).
  if ('launchQueue' in window) {
    window.launchQueue.setConsumer(async (launch) => {
      if (!launch.files?.length) return;
      const opened = [];
      for (const handle of launch.files) opened.push(await handle.getFile());
      await addFiles(opened.map((f) => [f.name, f]), false);
      select(opened[0].name);
      view();
    });
  }

  // The pictures that come with scrview, as drive C:, in a slide show.
  $('samples').addEventListener('click', async () => {
    try {
      const sampleNames = await (await fetch('samples/samples.json')).json();
      const loaded = [];
      for (const name of sampleNames) {
        loaded.push([name, new Uint8Array(await (await fetch(`samples/${name}`)).arrayBuffer())]);
      }
      await addFiles(loaded, true);
      start([]);
    } catch (error) {
      say(`the samples could not be loaded: ${messageOf(error)}`);
    }
  });

  // --- running the program ------------------------------------------------------

  function present(rgba, width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
    api.frames += 1;
    api.lastFrameAt = performance.now();
    readScreenSoon();
  }

  function tone(frequency, ms) {
    if (muted) return;
    api.tones += 1;
    try {
      audio = audio || new AudioContext();
      const oscillator = audio.createOscillator();
      const gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = frequency;
      gain.gain.value = 0.05;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start();
      oscillator.stop(audio.currentTime + ms / 1000);
    } catch (error) {
      console.log('no sound:', error.message);
    }
  }

  function title(text) { document.title = text; }

  function setShown(name) {
    api.shown = name;
    markShown();
    showFacts();
  }

  // The loaded file on the screen, as the program's host reports it (its
  // path in the instance's file system, or null): its name under C:.
  function screenFile(hostPath) {
    api.screenFileReports += 1;
    setShown(typeof hostPath === 'string' && hostPath.startsWith('/c/') ? hostPath.slice(3) : null);
  }

  // The chooser's title, highlighted entry and path line, read from the
  // screen for the live region #screen-text, a while after a frame. Each
  // part is its own text, so that only what changed is read out.
  let screenReading = 0;
  function readScreenSoon() {
    if (screenReading) return;
    screenReading = setTimeout(() => {
      screenReading = 0;
      const instance = current;
      if (!instance) return;
      let chooser = null;
      try {
        const font = [...files.keys()].find((path) => path.toUpperCase() === 'KAMENIC.FON');
        chooser = scrviewScreenText.chooser(instance.screenText(font ? files.get(font) : new Uint8Array()));
      } catch (error) { /* the run has just ended */ }
      showScreenText(chooser);
    }, 120);
  }

  function showScreenText(chooser) {
    const set = (id, text) => { if ($(id).textContent !== text) $(id).textContent = text; };
    set('screen-title', chooser ? `${chooser.title}:` : '');
    set('screen-entry', chooser?.entry ?? '');
    set('screen-path', chooser ? `in ${chooser.path}` : '');
  }

  function mkdirs(fs, path) {
    let at = '';
    for (const part of path.split('/')) {
      at += '/' + part;
      try { fs.mkdir(at); } catch (error) { /* there already */ }
    }
  }

  // The screen as a run left it: the desktop's last frame, from the run's
  // own screenshot. Exact: a palette PNG without colour information.
  async function showLastFrame(png) {
    const bitmap = await createImageBitmap(new Blob([png], { type: 'image/png' }),
                                           { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    if (current) { bitmap.close(); return; }  // a newer run draws already
    if (canvas.width !== bitmap.width || canvas.height !== bitmap.height) {
      canvas.width = bitmap.width;
      canvas.height = bitmap.height;
    }
    context.drawImage(bitmap, 0, 0);
    bitmap.close();
  }

  // Runs follow one another: a run asked for ends the one before it, and
  // begins when that one has ended. One asked for while another waited its
  // turn takes that one's place: the one replaced never begins (null).
  let runs = Promise.resolve();
  let latestRun = 0;
  const lastFramePath = '/out/last-frame.png';

  async function runOne(args, number, ownRun) {
    await api.ready;
    if (number !== latestRun) return null;
    const messages = [];
    const instance = await instantiate({
      scrviewHost: {
        // Only the run in progress draws and names what it shows.
        present: (rgba, width, height) => { if (current === instance) present(rgba, width, height); },
        tone: (frequency, ms) => { if (current === instance) tone(frequency, ms); },
        title: (text) => { if (current === instance) title(text); },
      },
      onScreenFile: (hostPath) => { if (current === instance) screenFile(hostPath); },
      printErr: (text) => { console.log(text); messages.push(text); },
    });
    const fs = instance.FS;
    mkdirs(fs, 'c');
    mkdirs(fs, 'out');
    for (const [path, bytes] of files) {
      const slash = path.lastIndexOf('/');
      if (slash > 0) mkdirs(fs, 'c/' + path.slice(0, slash));
      fs.writeFile('/c/' + path, bytes);
    }
    fs.chdir('/c');
    lastInstance = instance;
    current = instance;
    api.status = null;
    setShown(null);
    title(programName);
    const words = ['--drive', 'C=/c', ...(ownRun ? ['--screenshot', lastFramePath] : []), ...args];
    const status = await instance.runMain(words).catch((error) => {
      console.log('the run failed:', error);
      messages.push(String(error.message || error));
      return 1;
    });
    current = null;
    setShown(null);
    showScreenText(null);
    title(programName);  // as a window's title goes with the window
    api.status = status;
    api.lastMessages = messages;
    if (ownRun) {
      try {
        await showLastFrame(fs.readFile(lastFramePath));
      } catch (error) { /* no screenshot: the last frame presented stays */ }
    }
    return status;
  }

  // Runs the program with these words on the loaded files as drive C:, the
  // current directory C:\; resolves to its exit status.
  function run(args, ownRun = false) {
    const number = ++latestRun;
    if (current) current.endRun();
    const result = runs.then(() => runOne(args, number, ownRun));
    runs = result.catch(() => null);
    return result;
  }
  api.run = (args) => run(args);

  api.readFile = (path) => {
    if (!lastInstance) throw new Error('nothing has run yet');
    return lastInstance.FS.readFile(path);
  };

  function start(args) {
    canvas.focus();
    say('the screen takes the keys while it has the focus');
    const number = latestRun + 1;
    run(args, true).then((status) => {
      if (number !== latestRun || status === null) return;
      const reason = api.lastMessages.at(-1);
      if (status === 0) say('ended');
      else say(reason ? `${reason} (ended with status ${status})` : `ended with status ${status}`);
    });
  }

  function view() {
    if (!selected) { say('load a picture first'); return; }
    start([selected]);
  }
  $('view').addEventListener('click', view);
  $('slides').addEventListener('click', () => start([]));
  $('choose').addEventListener('click', () => start(['/ns']));

  // The picture before or after the one on the screen (or the chosen one).
  function neighbour(step) {
    const all = pictures();
    if (all.length === 0) { say('load a picture first'); return; }
    const at = all.indexOf(target());
    const name = at < 0 ? all[0] : all[(at + step + all.length) % all.length];
    select(name);
    start([name]);
  }
  $('prev').addEventListener('click', () => neighbour(-1));
  $('next').addEventListener('click', () => neighbour(1));

  // Keys go to the program only while the screen has focus, and only those
  // it has a use for; the page's and the browser's keys stay theirs. Tab and
  // Shift+Tab, which no program reads, move the focus on as on any page.
  function typeToProgram(event) {
    if (!current) return false;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.getModifierState?.('AltGraph') ? 8 : 0) | (event.metaKey ? 16 : 0);
    return current.typeKey(event.key, event.code, modifiers) > 0;
  }

  canvas.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && event.altKey) {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) return;
    if (typeToProgram(event)) {
      event.preventDefault();
      event.stopPropagation();
    }
  });
  canvas.addEventListener('click', () => canvas.focus());

  // The on-screen keys, by their names in the key script.
  const keyEvents = {
    Up: ['ArrowUp', 'ArrowUp'], Down: ['ArrowDown', 'ArrowDown'], Left: ['ArrowLeft', 'ArrowLeft'],
    Right: ['ArrowRight', 'ArrowRight'], Enter: ['Enter', 'Enter'], Esc: ['Escape', 'Escape'],
    Space: [' ', 'Space'], PgUp: ['PageUp', 'PageUp'], PgDn: ['PageDown', 'PageDown'],
    Home: ['Home', 'Home'], End: ['End', 'End'], F3: ['F3', 'F3'],
  };
  for (const button of $('keys').querySelectorAll('button[data-key]')) {
    // A tap leaves the focus where it was, on the screen as a rule.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      if (!current) { say('nothing runs: View, Slide show or Chooser starts the program'); return; }
      const [key, code] = keyEvents[button.dataset.key];
      current.typeKey(key, code, 0);
    });
  }

  // Typing through the system's keyboard: what the text field gets goes to
  // the program, character by character, and the field stays empty.
  const typed = $('type-input');
  $('type').addEventListener('click', () => typed.focus());
  typed.addEventListener('keydown', (event) => {
    if (event.key.length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey) return;
    if (event.key === 'Tab') return;
    if (typeToProgram(event)) event.preventDefault();
  });
  typed.addEventListener('input', () => {
    if (current) {
      for (const character of typed.value) current.typeKey(character, '', 0);
    }
    typed.value = '';
  });

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else $('screen-box').requestFullscreen().catch(() => say('full screen is not allowed here'));
    canvas.focus();
  }
  $('fullscreen').addEventListener('click', toggleFullscreen);
  $('mute').addEventListener('click', () => {
    muted = !muted;
    $('mute').setAttribute('aria-pressed', String(muted));
    $('mute').textContent = muted ? 'Sound off' : 'Mute';
  });

  // --- pictures out and in --------------------------------------------------------

  function download(bytes, name, type) {
    const url = URL.createObjectURL(bytes instanceof Blob ? bytes : new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function baseName(path) {
    return path.split('/').pop().replace(/\.[^.]*$/, '');
  }

  // The PNG of a loaded SCR file (or of SCR bytes), byte for byte what scrconv writes.
  api.convert = async (name) => {
    await api.ready;
    const bytes = typeof name === 'string' ? files.get(name) : name;
    if (!bytes) throw new Error(`no file ${name}`);
    return tool.pngOfScr(bytes);
  };

  // scrconv's warning for the PNG of a short file, or null.
  function shortWarning(bytes) {
    if (bytes.length >= kScrBytes) return null;
    return `warning: the file has ${bytes.length} of ${kScrBytes} bytes; the rest is shown as ` +
      `the viewer shows it${bytes.length < 16 ? ', in the default palette' : ''}`;
  }

  // Save PNG and Save as 4:3: the picture on the screen; with none, the one
  // chosen in the list.
  async function savePicture(make, suffix) {
    const name = target();
    if (!name) { say('load a picture first'); return; }
    try {
      const png = baseName(name) + suffix + '.png';
      download(await make(files.get(name)), png, 'image/png');
      const warning = shortWarning(files.get(name));
      say(`${png} saved` + (warning ? `; ${name}: ${warning}` : ''));
    } catch (error) { say(`${name}: ${messageOf(error)}`); }
  }
  $('png').addEventListener('click', () => savePicture((bytes) => api.convert(bytes), ''));
  $('png-43').addEventListener('click', () => savePicture(async (bytes) => {
    await api.ready;
    return tool.png43OfScr(bytes);
  }, '-4x3'));

  // Every loaded picture's PNG, in one ZIP archive when there are several.
  $('png-all').addEventListener('click', async () => {
    const made = [];
    const warnings = [];
    for (const name of pictures()) {
      try {
        made.push([name.replace(/\.scr$/i, '') + '.png', await api.convert(name)]);
      } catch (error) { say(`${name}: ${messageOf(error)}`); return; }
      const warning = shortWarning(files.get(name));
      if (warning) warnings.push(`${name}: ${warning}`);
    }
    if (made.length === 0) { say('load a picture first'); return; }
    if (made.length === 1) download(made[0][1], baseName(made[0][0]) + '.png', 'image/png');
    else download(scrviewZip.make(made), 'scrview-png.zip', 'application/zip');
    say([`${made.length} PNG file${made.length === 1 ? '' : 's'} saved`, ...warnings].join('; '));
  });

  // The SCR file of an image, made in a worker of its own
  // (make_scr_worker.js) by the decoders' module, which is scrconv's own
  // code: its decoders, its limits before anything is decoded, its fitting,
  // palette and dithering, its messages. The module is fetched and compiled
  // when Make SCR is first used, not before. The worker ends with its
  // answer, and with it all the memory that the picture took.
  let decoders = null;  // a promise of the decoders' WebAssembly.Module
  function compiledDecoders() {
    decoders ??= WebAssembly.compileStreaming(fetch('scrview-decoders.wasm')).catch((error) => {
      decoders = null;  // tried again at the next Make SCR
      throw new Error(`the image decoders could not be loaded: ${error?.message ?? error}`);
    });
    return decoders;
  }

  api.makeScr = async (file) => {
    const compiled = await compiledDecoders();
    const worker = new Worker('make_scr_worker.js');
    try {
      const answer = await new Promise((resolve, reject) => {
        worker.onmessage = (event) => resolve(event.data);
        worker.onerror = (event) => reject(new Error(event.message || 'the conversion failed'));
        worker.postMessage({ compiled, file });
      });
      if (answer.error) throw new Error(answer.error);
      return answer.scr;
    } finally {
      worker.terminate();
    }
  };

  // The name of the SCR file made from `photo`: its name in 8.3 capitals,
  // a character that no DOS name holds (a backslash, a blank) as '_', and
  // numbered where a loaded file has it already, so that both are kept.
  function scrNameFor(photo) {
    const base = (baseName(photo.name || '') || 'PICTURE').toUpperCase()
      .replace(/[\x00-\x20\x7F"*+,./:;<=>?[\\\]|]/g, '_').slice(0, 8);
    const taken = (name) => [...files.keys()].some((path) => path.toUpperCase() === name);
    if (!taken(base + '.SCR')) return base + '.SCR';
    for (let n = 2; ; ++n) {
      const name = base.slice(0, 8 - String(n).length) + n + '.SCR';
      if (!taken(name)) return name;
    }
  }

  async function makeScrFromPhoto(photo) {
    try {
      const scr = await api.makeScr(photo);
      const name = scrNameFor(photo);
      files.set(name, scr);
      toolDriveFresh = false;
      selected = name;
      showList();
      download(scr, name, 'application/octet-stream');
      say(`${name} made from ${photo.name}`);
    } catch (error) {
      say(`${photo.name}: ${messageOf(error)}`);
    }
  }
  $('make-scr').addEventListener('click', () => $('photo').click());
  $('photo').addEventListener('change', async (event) => {
    for (const photo of event.target.files) await makeScrFromPhoto(photo);
    event.target.value = '';
  });

  showList();

  // The page's own files, kept for the next visit without the network.
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((error) => console.log('no offline copy:', error));
  }
})();
