// How the program's page gets a WebAssembly module: as a file of its own,
// served as application/wasm.
//
// What the start-up needs (the core) is asked for from the page's head on,
// while the page and its script still load, and compiled from its bytes
// as soon as they are there (compiled as it streamed, WebKitGTK held the
// page's script back by about 30 ms, more than the stream gained); where
// that fails, the loader reads the file once more.
// A module the page loads later (the database engine, at the first
// database action) is compiled from its bytes: it costs nothing at
// start-up, and WebKitGTK's streaming compilation of a file asked for on a
// page already loaded was seen never to settle (the engine's, after a
// reload), which no fallback can catch.

// The global under which the head's compilations are kept: a promise of
// each file's module, null where that compilation failed.
export const EARLY_WASM = 'vostrelWasm';

// The head's script that starts those compilations.
export const earlyWasmScript = (urls) => `globalThis.${EARLY_WASM} = {};
if (typeof WebAssembly === 'object') {
  for (const url of ${JSON.stringify(urls)})
    globalThis.${EARLY_WASM}[url] = fetch(url).then((r) => (r.ok ? r.arrayBuffer() : null))
      .then((bytes) => bytes && WebAssembly.compile(bytes)).catch(() => null);
}`;

// `fetchFile` is the page's fetch; a test hands in its own.
export async function compileWasmFile(url, fetchFile = fetch) {
  const response = await fetchFile(url);
  if (!response.ok) throw new Error(`не загружен модуль ${url} (HTTP ${response.status})`);
  return WebAssembly.compile(await response.arrayBuffer());
}

// The module the head compiled, or else one compiled from the file's bytes,
// instantiated with `imports`.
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
