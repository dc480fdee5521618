// The page as one file: both WebAssembly modules travel inside index.html as
// string literals of their bytes, start from there, and nothing else is
// fetched.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { openBrowser, BUILD_DIR, PAGE_URL } from './browser.mjs';
import { bytesLiteral, BYTES_FROM_LITERAL } from '../../tools/wasm_literal.mjs';
import { startWith } from './helpers.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

test('every byte survives the trip through an inline script of a UTF-8 page', async () => {
  const tricky = ['</script>', '<!--<script>', '\r\n\r', '"\\"\\\\', '${`', '\u2028\u2029\ufeff', 'Ёж']
    .map((t) => [...Buffer.from(t, 'utf8')]);
  const all = Array.from({ length: 256 }, (_, b) => b);
  const bytes = [...all, ...all.reverse(), ...tricky.flat(), 0, 0, 13, 10, 60, 47];
  const dir = mkdtempSync(path.join(tmpdir(), 'vostrel-literal-'));
  const file = path.join(dir, 'bytes.html');
  writeFileSync(file, `<!doctype html><meta charset="utf-8"><script type="module">
const bytes = ${BYTES_FROM_LITERAL};
window.got = [${[undefined, 1, 0x5b, 127].map((key) => bytesLiteral(Uint8Array.from(bytes), key)).join(', ')}]
  .map((text) => Array.from(bytes(text)));
</script><p id="after">after</p>`);
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(pathToFileURL(file).href);
  await page.waitForFunction(() => window.got);
  // Under the key chosen for them and under the keys at either end.
  assert.deepEqual(await page.evaluate(() => window.got), [bytes, bytes, bytes, bytes]);
  // The script ended where it should: the element after it is there.
  assert.equal(await page.textContent('#after'), 'after');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the page holds its WebAssembly as bytes, not as base64 data', () => {
  const html = readFileSync(path.join(BUILD_DIR, 'page/index.html'), 'utf8');
  assert.doesNotMatch(html, /base64,[A-Za-z0-9+/]{64}/);
  // Both modules' magic number and version, in the literal's characters
  // under whichever key each literal opens with.
  const magic = Uint8Array.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);
  const keys = Array.from({ length: 127 }, (_, k) => k + 1).filter((k) => ![0x0a, 0x0d, 0x22, 0x3c, 0x5c].includes(k));
  const opened = keys.map((k) => html.split(bytesLiteral(magic, k).slice(0, -1)).length - 1);
  assert.equal(opened.reduce((a, b) => a + b), 2);
});

test('both modules start inside the page, and nothing but the page is requested', async () => {
  const { page, errors } = await startWith(browser, { devices: [], formulas: [] });
  await page.addInitScript(() => {
    window.__started = 0;
    const real = WebAssembly.instantiate;
    WebAssembly.instantiate = function (...args) { window.__started += 1; return real.apply(this, args); };
  });
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  assert.equal(await page.evaluate(() => window.__started), 1, 'the core starts with the page');

  // The first database action starts the engine: a file that is no database.
  await page.evaluate(() => { delete window.showDirectoryPicker; });
  page.on('dialog', (d) => d.accept());
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#btnReadDb')]);
  await chooser.setFiles({ name: 'data.db', mimeType: 'application/octet-stream', buffer: Buffer.from('не база') });
  await page.waitForFunction(() => window.__started === 2, null, { timeout: 20000 });
  await page.waitForFunction(() => !document.documentElement.dataset.db);
  assert.deepEqual(requests, [PAGE_URL]);
  assert.deepEqual(errors, []);
  await page.close();
});
