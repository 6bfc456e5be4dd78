// Make SCR in a worker of its own: the browser decodes the image, the
// convert library makes the SCR picture as scrconv does. The page ends the
// worker when it answers, and with it every byte that the picture took.
'use strict';

importScripts('scrview.js');

// { compiled: WebAssembly.Module, file: Blob } -> { scr } or { error }
self.onmessage = async (event) => {
  const { compiled, file, format } = event.data;
  try {
    let bitmap;
    try {
      bitmap = await createImageBitmap(file, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    } catch (error) {
      throw new Error(`the ${format} image could not be decoded: the file is damaged or cut short`);
    }
    const { width, height } = bitmap;
    const surface = new OffscreenCanvas(width, height);
    const drawing = surface.getContext('2d');
    drawing.drawImage(bitmap, 0, 0);
    bitmap.close();
    const pixels = drawing.getImageData(0, 0, width, height).data;
    const converter = await createScrview({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance));
        return {};
      },
      print: () => {},
      printErr: () => {},
    });
    const scr = converter.scrOfRgba(pixels, width, height);
    self.postMessage({ scr }, [scr.buffer]);
  } catch (error) {
    self.postMessage({ error: String(error?.message ?? error) });
  }
};
