// Make SCR in a worker of its own: the decoders' module
// (scrview-decoders.js), which the page loads only for Make SCR, reads the
// image where it lies and makes the SCR picture as scrconv makes it. The
// page ends the worker when it answers, and with it every byte that the
// picture took.
'use strict';

importScripts('scrview-decoders.js');

// { compiled: the decoders' WebAssembly.Module, file: File } -> { scr } or { error }
self.onmessage = async (event) => {
  const { compiled, file } = event.data;
  try {
    const decoders = await createScrviewDecoders({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance));
        return {};
      },
      print: () => {},
      printErr: () => {},
    });
    const scr = decoders.makeScr(file);
    self.postMessage({ scr }, [scr.buffer]);
  } catch (error) {
    self.postMessage({ error: String(error?.message ?? error) });
  }
};
