// The panel's configuration file through the page's chooser: its devices
// into the library, its new formulas on the user's word, one undo step, the
// files it refuses, hostile names, and a very large file. The files are laid
// out byte by byte here.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { openBrowser, BUILD_DIR } from './browser.mjs';
import { startWith, device, clearToast, toastText, stateOf, viewOf } from './helpers.mjs';

let browser;
let dir;
before(async () => {
  browser = await openBrowser();
  dir = mkdtempSync(path.join(tmpdir(), 'vostrel-cfg-'));
});
after(async () => { await browser?.close(); });

const F = '01203001010100=01203002050100';
const QUESTION = 'В файле найдено формул связей: 1.\nДобавить их в «Список формул»?';
const NO_DEVICES = 'В файле не найдено устройств. Это точно FLASH.cfg с панели?';

const u32 = (n) => [n & 0xff, (n >>> 8) & 0xff, (n >>> 16) & 0xff, n >>> 24];
const ascii = (text) => [...Buffer.from(text, 'latin1')];
// An entry: the number before the marker, the marker, the ten digits.
const entry = (leadNumber, code) => [...u32(leadNumber), 0x0a, ...ascii(code)];
// A length byte and the name's windows-1251 bytes.
const name = (bytes) => [bytes.length, ...bytes];

// A smoke detector in zone 3 on loop 2 named "Датчик", a sounder beside it
// without a name, the detector's entry once more as "ABC", and the formula
// that links them; 88 bytes.
const SMALL_PANEL = Buffer.from([
  ...entry(5, '0120300101'), ...name([0xc4, 0xe0, 0xf2, 0xf7, 0xe8, 0xea]),
  ...entry(6, '0120300205'), 0x00,
  ...entry(7, '0120300101'), ...name(ascii('ABC')),
  0x1d, ...ascii(F), 0x00,
]);
const asFile = (buffer) => ({ name: 'FLASH.cfg', mimeType: 'application/octet-stream', buffer });

// Answers every question the page asks with the next of `answers` ("no"
// once they run out) and records its text.
function answering(page, answers) {
  const asked = [];
  page.on('dialog', async (dialog) => {
    asked.push(dialog.message());
    if (answers.shift()) await dialog.accept();
    else await dialog.dismiss();
  });
  return asked;
}

// Chooses `file` through the button and its hidden chooser and gives the
// toast that ends the import.
async function importCfg(page, file) {
  await clearToast(page);
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#btnCfg')]);
  assert.deepEqual(await chooser.element().evaluate((input) => [input.id, input.accept]), ['fileCfg', '.cfg']);
  await chooser.setFiles(file);
  await page.waitForFunction(() => document.getElementById('toast')?.textContent, null, { timeout: 120000 });
  assert.equal(await page.evaluate(() => $('fileCfg').value), '', 'the chooser is cleared for the next file');
  return toastText(page);
}

test('the small panel: yes adds devices and formula as one undo step, no only the devices, then duplicates', async () => {
  const { page, errors } = await startWith(browser);
  const answers = [true];
  const asked = answering(page, answers);
  const empty = await stateOf(page);
  const file = asFile(SMALL_PANEL);
  assert.equal(SMALL_PANEL.length, 88);
  assert.equal(await page.isVisible('#siteMark'), false, 'an empty site is not marked');

  assert.equal(await importCfg(page, file), 'Импортировано устройств: 2 · формул: 1');
  assert.equal(await page.isVisible('#siteMark'), true, 'a site filled from FLASH.cfg is in no file yet');
  assert.deepEqual(asked, [QUESTION]);
  const yes = await stateOf(page);
  const records = [
    { ppkp: '01', shs: '2', zone: '03', addr: '001', type: '01', name: 'Датчик', id: 'd1' },
    { ppkp: '01', shs: '2', zone: '03', addr: '002', type: '05', name: 'оповещатель 002', id: 'd2' },
  ];
  assert.deepEqual([yes.devices, yes.formulas, yes.steps], [records, [F], empty.steps + 1]);
  assert.deepEqual(yes.stored, { devices: JSON.stringify(records), formulas: JSON.stringify([F]) });
  let v = await viewOf(page);
  assert.deepEqual(v.devlist.filter((l) => !l.startsWith('[')),
    ['Датчик 0120300101 дымовой', 'оповещатель 002 0120300205 оповещатель']);
  assert.deepEqual(v.list, [F]);
  assert.equal(v.triggers[0].options.length, 3, 'the editor offers the new devices');

  await page.click('#btnUndo');
  const undone = await stateOf(page);
  assert.deepEqual([undone.devices, undone.formulas, undone.steps, undone.stored], [[], [], empty.steps, { devices: '[]', formulas: '[]' }]);
  v = await viewOf(page);
  assert.deepEqual([v.devCount, v.list], ['0', []]);

  // No: the devices stay, stored and undoable, and the toast has no formula part.
  assert.equal(await importCfg(page, file), 'Импортировано устройств: 2');
  const no = await stateOf(page);
  assert.deepEqual([no.devices.map((d) => d.name), no.formulas, no.steps], [['Датчик', 'оповещатель 002'], [], empty.steps + 1]);

  // Every device known: still a step, and the formula is offered again.
  answers.push(true);
  assert.equal(await importCfg(page, file), 'Импортировано устройств: 0 · пропущено дублей: 2 · формул: 1');
  // Now the formula is listed too: no question at all.
  assert.equal(await importCfg(page, file), 'Импортировано устройств: 0 · пропущено дублей: 2');
  const last = await stateOf(page);
  assert.deepEqual([last.devices, last.formulas, last.steps], [no.devices, [F], empty.steps + 3]);
  assert.deepEqual(asked, [QUESTION, QUESTION, QUESTION]);
  assert.deepEqual(errors, []);
  await page.close();
});

test('files without a device entry, an empty file and an unreadable one change nothing', async () => {
  const { page, errors } = await startWith(browser, {
    devices: [device('d1', 'Дым', '03', '001', '01')], formulas: ['01203007010100=01203008050000'],
  });
  const asked = answering(page, []);
  const cases = [
    ['formulas only', asFile(Buffer.from([0x00, ...ascii(F), 0x00, ...ascii('01203001010100=01203009050100')])), NO_DEVICES],
    ['an entry numbered 0', asFile(Buffer.from([...entry(0, '0120300101'), ...ascii(F)])), NO_DEVICES],
    ['a truncated entry', asFile(SMALL_PANEL.subarray(0, 14)), NO_DEVICES],
    ['an empty file', asFile(Buffer.alloc(0)), NO_DEVICES],
  ];
  // Every case is tried before the outcomes are compared, so that one
  // wrong outcome does not hide another.
  const seen = [];
  const tryFile = async (what, file) => {
    const before = await stateOf(page);
    const message = await importCfg(page, file);
    seen.push([what, message, JSON.stringify(await stateOf(page)) === JSON.stringify(before)]);
  };
  for (const [what, file] of cases) await tryFile(what, file);
  // A file the web view cannot read.
  await page.evaluate(() => {
    File.prototype.arrayBuffer = () => Promise.reject(new DOMException('gone', 'NotReadableError'));
  });
  await tryFile('unreadable', asFile(SMALL_PANEL));
  assert.deepEqual(seen, [...cases, ['unreadable', null, 'Не удалось прочитать файл']]
    .map(([what, , message]) => [what, message, true]));
  assert.deepEqual(asked, []);
  assert.deepEqual(errors, []);
  await page.close();
});

test('names are read as the web view reads windows-1251 and shown literally', async () => {
  const { page, errors } = await startWith(browser);
  answering(page, []);
  // Every byte a name may hold, 0x20 to 0xFF, in names of at most 40 bytes,
  // compared with the web view's own decoder.
  const got = await page.evaluate(() => {
    const file = [];
    const names = [];
    for (let b = 0x20, i = 0; b <= 0xff; b += 40, i++) {
      const bytes = [];
      for (let c = b; c < Math.min(b + 40, 0x100); c++) bytes.push(c);
      names.push(bytes);
      file.push(1, 0, 0, 0, 0x0a, ...[...`01203001${String(i).padStart(2, '0')}`].map((c) => c.charCodeAt(0)), bytes.length, ...bytes);
    }
    const decoder = new TextDecoder('windows-1251');
    return {
      core: core.parseCfgDevices(new Uint8Array(file)).map((r) => r.cc),
      webView: names.map((n) => decoder.decode(new Uint8Array(n)).trim()),
    };
  });
  assert.equal(got.core.length, 6);
  assert.deepEqual(got.core, got.webView);

  // Markup in a name is text; a type without a label is named by its number.
  const hostile = ['<img src=x onerror=window.pwned=1>', '<b>Жирный</b> &amp;'];
  const cp1251 = (text) => [...new TextEncoder().encode(text)].length === text.length
    ? ascii(text) : [...text].map((c) => (c >= 'А' && c <= 'я' ? c.charCodeAt(0) - 0x410 + 0xc0 : c.charCodeAt(0)));
  const file = asFile(Buffer.from([
    ...entry(5, '0120300101'), ...name(cp1251(hostile[0])),
    ...entry(5, '0120300205'), ...name(cp1251(hostile[1])),
    ...entry(5, '0120300508'), 0x00,
  ]));
  assert.equal(await importCfg(page, file), 'Импортировано устройств: 3');
  const v = await viewOf(page);
  assert.deepEqual(v.devlist.filter((l) => !l.startsWith('[')), [
    `${hostile[0]} 0120300101 дымовой`, `${hostile[1]} 0120300205 оповещатель`, 'тип 08 005 0120300508 тип 08',
  ]);
  assert.ok(v.triggers[0].options.some((o) => o.includes(hostile[0])));
  assert.deepEqual(await page.evaluate(() => [document.querySelectorAll('#devlist img, #devlist b, select img').length, 'pwned' in window]), [0, false]);
  assert.deepEqual(errors, []);
  await page.close();
});

// Bytes in a pseudo-random order that is the same at every run.
function noise(size) {
  const bytes = Buffer.allocUnsafe(size);
  let x = 2463534242;
  for (let i = 0; i < size; i++) {
    x ^= x << 13; x >>>= 0; x ^= x >>> 17; x ^= x << 5; x >>>= 0;
    bytes[i] = x & 0xff;
  }
  return bytes;
}

test('100 MB of random bytes with one entry and one formula at the end is read whole', async (t) => {
  const { page, errors } = await startWith(browser);
  const asked = answering(page, [true]);
  const big = path.join(dir, 'noise.cfg');
  writeFileSync(big, Buffer.concat([noise(100 * 1024 * 1024), Buffer.from([0, ...entry(9, '0120300305'), 0x00, ...ascii(F), 0])]));
  const started = Date.now();
  assert.equal(await importCfg(page, big), 'Импортировано устройств: 1 · формул: 1');
  t.diagnostic(`100 MB imported in ${Date.now() - started} ms`);
  assert.deepEqual(asked, [QUESTION]);
  const s = await stateOf(page);
  assert.deepEqual([s.devices.map((d) => d.name), s.formulas], [['оповещатель 003'], [F]]);
  assert.deepEqual(errors, []);
  await page.close();
});

// The built core module, as a check from outside loads it (its test build).
test('the core module offers both scans by name, taking a Uint8Array and giving plain values', async () => {
  const { default: createVostrelCore } = await import(pathToFileURL(path.join(BUILD_DIR, 'page/test/vostrel-core.mjs')).href);
  const core = await createVostrelCore();
  const bytes = new Uint8Array(SMALL_PANEL);
  assert.deepEqual(core.parseCfgDevices(bytes), [{ uc: '0120300101', cc: 'Датчик' }, { uc: '0120300205', cc: '' }]);
  assert.deepEqual(core.parseCfgFormulas(bytes), [F]);
  assert.deepEqual([core.parseCfgDevices(new Uint8Array()), core.parseCfgFormulas(new Uint8Array())], [[], []]);
});
