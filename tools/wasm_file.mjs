// How the program's page gets a WebAssembly module: as a file of its own,
// served as application/wasm and compiled while it arrives. Where the web
// view refuses to compile a stream (no compileStreaming, or a response it
// will not take), the file is read whole and compiled from its bytes.
//
// `fetchFile` is the page's fetch; a test hands in its own.
export async function compileWasmFile(url, fetchFile = fetch) {
  if (typeof WebAssembly.compileStreaming === 'function') {
    try {
      return await WebAssembly.compileStreaming(fetchFile(url));
    } catch {
      // Refused as a stream: the bytes below, which fail alike if they are
      // no module.
    }
  }
  const response = await fetchFile(url);
  if (!response.ok) throw new Error(`не загружен модуль ${url} (HTTP ${response.status})`);
  return WebAssembly.compile(await response.arrayBuffer());
}

// The global under which the page's head starts compiling the files it
// needs first, while the page and its script still load: a promise of each
// file's module, null where that start failed.
export const EARLY_WASM = 'vostrelWasm';

// The head's script that starts those compilations.
export const earlyWasmScript = (urls) => `self.${EARLY_WASM} = {};
if (typeof WebAssembly === 'object' && typeof WebAssembly.compileStreaming === 'function') {
  for (const url of ${JSON.stringify(urls)})
    self.${EARLY_WASM}[url] = WebAssembly.compileStreaming(fetch(url)).catch(() => null);
}`;

export async function instantiateWasmFile(url, imports, fetchFile = fetch) {
  const early = await globalThis[EARLY_WASM]?.[url];
  const module = early ?? await compileWasmFile(url, fetchFile);
  return { module, instance: await WebAssembly.instantiate(module, imports) };
}

// An Emscripten module factory whose WebAssembly comes from `url`: its
// instantiateWasm hook takes the imports, and a failure rejects the
// factory's promise (the loader itself would only log it and wait).
export function loadWithWasmFile(load, url) {
  return (settings) => new Promise((resolve, reject) => {
    const instantiateWasm = (imports, receive) => {
      instantiateWasmFile(url, imports).then((result) => receive(result.instance, result.module), reject);
      return {};
    };
    load({ ...settings, instantiateWasm }).then(resolve, reject);
  });
}
