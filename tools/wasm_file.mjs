// How the program's page gets a WebAssembly module: as a file of its own,
// served as application/wasm and compiled while it arrives. Where the web
// view refuses to compile a stream (no instantiateStreaming, or a response
// it will not take), the file is read whole and compiled from its bytes.
//
// `fetchFile` is the page's fetch; a test hands in its own.
export async function instantiateWasmFile(url, imports, fetchFile = fetch) {
  if (typeof WebAssembly.instantiateStreaming === 'function') {
    try {
      return await WebAssembly.instantiateStreaming(fetchFile(url), imports);
    } catch (error) {
      // A module that does not link fails the same way from its bytes; any
      // other refusal is the stream's, which the bytes do not share.
      if (error instanceof WebAssembly.LinkError) throw error;
    }
  }
  const response = await fetchFile(url);
  if (!response.ok) throw new Error(`не загружен модуль ${url} (HTTP ${response.status})`);
  return WebAssembly.instantiate(await response.arrayBuffer(), imports);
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
