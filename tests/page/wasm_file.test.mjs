// The program's page takes each WebAssembly module as a file: compiled as
// it streams, and from its bytes where the stream is refused.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { instantiateWasmFile, EARLY_WASM } from '../../tools/wasm_file.mjs';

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

test('a module file is compiled from its stream, or from its bytes where the stream is refused', async () => {
  for (const [type, requests] of [['application/wasm', 1], ['application/octet-stream', 2], ['text/html', 2]]) {
    const { asked, fetchFile } = server(200, type);
    const { instance, module } = await instantiateWasmFile('core.wasm', IMPORTS, fetchFile);
    assert.ok(instance instanceof WebAssembly.Instance && module instanceof WebAssembly.Module, type);
    assert.deepEqual(asked, Array(requests).fill('core.wasm'), type);
  }
});

test('a missing file and a module that does not link are refused, each told', async () => {
  const missing = server(404, 'text/plain');
  await assert.rejects(instantiateWasmFile('core.wasm', IMPORTS, missing.fetchFile),
    { message: 'не загружен модуль core.wasm (HTTP 404)' });
  // Read once: its bytes would not link either.
  const served = server(200, 'application/wasm');
  await assert.rejects(instantiateWasmFile('core.wasm', { m: {} }, served.fetchFile), WebAssembly.LinkError);
  assert.equal(served.asked.length, 1);
});

test('a compilation the head started is taken up, and a failed one is done again', async () => {
  try {
    for (const [early, requests] of [[WebAssembly.compile(MODULE), 0], [Promise.resolve(null), 1]]) {
      globalThis[EARLY_WASM] = { 'core.wasm': early };
      const { asked, fetchFile } = server(200, 'application/wasm');
      const { instance } = await instantiateWasmFile('core.wasm', IMPORTS, fetchFile);
      assert.ok(instance instanceof WebAssembly.Instance);
      assert.equal(asked.length, requests);
    }
  } finally {
    delete globalThis[EARLY_WASM];
  }
});
