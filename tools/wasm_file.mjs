// How the program's page gets a WebAssembly module: as a file of its own,
// served as application/wasm.
//
// What the start-up needs (the core) is compiled as it streams, from the
// page's head on, while the page and its script still load; where the web
// view refuses to compile the stream (no compileStreaming, or a response
// it will not take), the file is read whole and compiled from its bytes.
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
if (typeof WebAssembly === 'object' && typeof WebAssembly.compileStreaming === 'function') {
  for (const url of ${JSON.stringify(urls)})
    globalThis.${EARLY_WASM}[url] = WebAssembly.compileStreaming(fetch(url)).catch(() => null);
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
