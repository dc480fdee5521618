// The program's page takes each WebAssembly module as a file: the start-up's
// asked for from the page's head on and compiled from its bytes, read again
// by the loader where that failed; the others from their bytes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { instantiateWasmFile, earlyWasmScript, EARLY_WASM } from '../../tools/wasm_file.mjs';

// A module importing one function, m.f, and exporting nothing.
const MODULE = new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
  0x01, 0x04, 0x01, 0x60, 0x00, 0x00,
  0x02, 0x07, 0x01, 0x01, 0x6d, 0x01, 0x66, 0x00, 0x00]);
const IMPORTS = { m: { f() {} } };

// A fetch answering every request with `status` and `type`, counting them.
function server(status, type) {
  const asked = [];
  const fetchFile = async (url) => {
    asked.push(url);
    return new Response(status === 200 ? MODULE : 'нет', { status, headers: { 'Content-Type': type } });
  };
  return { asked, fetchFile };
}

// The head's script run with the page's fetch answering as `served` does.
async function headRun(served, urls) {
  const pageFetch = globalThis.fetch;
  globalThis.fetch = served.fetchFile;
  try {
    new Function(earlyWasmScript(urls))();
  } finally {
    globalThis.fetch = pageFetch;
  }
}

test('the head compiles a file from its bytes, and the loader takes that up or reads the bytes', async () => {
  try {
    // Compiled from the bytes whatever type the file is served as.
    for (const [type, requests] of [['application/wasm', 1], ['application/octet-stream', 1], ['text/html', 1]]) {
      const served = server(200, type);
      await headRun(served, ['core.wasm']);
      const { instance, module } = await instantiateWasmFile('core.wasm', IMPORTS, served.fetchFile);
      assert.ok(instance instanceof WebAssembly.Instance && module instanceof WebAssembly.Module, type);
      assert.deepEqual(served.asked, Array(requests).fill('core.wasm'), type);
    }
    // The head's request refused (the page still loading, say): the loader
    // reads the file once more and compiles it.
    const asked = [];
    const second = async (url) => {
      asked.push(url);
      return asked.length === 1 ? new Response('нет', { status: 503 })
        : new Response(MODULE, { status: 200, headers: { 'Content-Type': 'application/wasm' } });
    };
    await headRun({ fetchFile: second }, ['core.wasm']);
    assert.ok((await instantiateWasmFile('core.wasm', IMPORTS, second)).instance instanceof WebAssembly.Instance);
    assert.deepEqual(asked, ['core.wasm', 'core.wasm']);
    // A file the head did not start is read from its bytes.
    const later = server(200, 'application/wasm');
    const { instance } = await instantiateWasmFile('engine.wasm', IMPORTS, later.fetchFile);
    assert.ok(instance instanceof WebAssembly.Instance);
    assert.deepEqual(later.asked, ['engine.wasm']);
  } finally {
    delete globalThis[EARLY_WASM];
  }
});

test('a missing file and a module that does not link are refused, each told', async () => {
  const missing = server(404, 'text/plain');
  await assert.rejects(instantiateWasmFile('core.wasm', IMPORTS, missing.fetchFile),
    { message: 'не загружен модуль core.wasm (HTTP 404)' });
  const served = server(200, 'application/wasm');
  await assert.rejects(instantiateWasmFile('core.wasm', { m: {} }, served.fetchFile), WebAssembly.LinkError);
});
