// The device list file: the export as a real download and the import through
// the page's file chooser, with the records it takes, the ones it passes
// over, and the files it refuses.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { openBrowser } from './browser.mjs';
import {
  startWith, device, clearToast, toastText, toastOf, stateOf, viewOf, fillForm, DEVICES_KEY,
} from './helpers.mjs';

let browser;
let dir;
before(async () => {
  browser = await openBrowser();
  dir = mkdtempSync(path.join(tmpdir(), 'vostrel-device-file-'));
});
after(async () => { await browser?.close(); });

const FILE_NAME = 'dahua_устройства.json';
const asFile = (content) => ({ name: 'устройства.json', mimeType: 'application/json', buffer: Buffer.from(content) });

// Chooses `file` (a path or { name, mimeType, buffer }) for the import, either
// straight into the hidden chooser or through the button that opens it, and
// gives the toast that ends the import.
async function importFile(page, file, how = 'input') {
  await clearToast(page);
  if (how === 'input') {
    await page.setInputFiles('#fileImport', file);
  } else {
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#btnImport')]);
    assert.deepEqual(await chooser.element().evaluate((input) => [input.id, input.accept]), ['fileImport', '.json']);
    await chooser.setFiles(file);
  }
  await page.waitForFunction(() => document.getElementById('toast')?.textContent, null, { timeout: 60000 });
  assert.equal(await page.evaluate(() => $('fileImport').value), '', 'the chooser is cleared for the next file');
  return toastText(page);
}

// The download that `btnExport` starts: its file name, its text, and the
// media type the page gave it.
async function exportFile(page) {
  await page.evaluate(() => {
    window.offered = [];
    const make = URL.createObjectURL;
    URL.createObjectURL = (blob) => { window.offered.push(blob.type); return make.call(URL, blob); };
  });
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#btnExport')]);
  const chunks = [];
  for await (const chunk of await download.createReadStream()) chunks.push(chunk);
  const file = path.join(dir, `${Date.now()}-${download.suggestedFilename()}`);
  await download.saveAs(file);
  return { name: download.suggestedFilename(), text: Buffer.concat(chunks).toString('utf8'), types: await page.evaluate(() => window.offered), file };
}

test('export writes the library as indented text in each record\'s own member order; import takes it back with new identifiers', async () => {
  const { page, errors } = await startWith(browser, {
    devices: [
      // as a panel file gives records, with a tab and a control character
      { ppkp: '01', shs: '2', zone: '03', addr: '001', type: '01', name: 'дымовой 001\t\u0001', id: 'd1' },
      // as taking a formula back into the editor makes them
      { id: 'd2', ppkp: '01', shs: '2', zone: '03', addr: '*', type: '05', name: 'зона 03 оповещатель' },
    ],
  });
  await fillForm(page, { name: 'Датчик "коридор" \\ 3эт', ppkp: '1', shs: '2', zone: '4', addr: '10', type: '02', any: false });
  await page.click('#btnAddDev');
  await page.click('#btnRange');
  await page.fill('#rName', 'Сирена');
  await page.fill('#rFrom', '1');
  await page.fill('#rTo', '2');
  await fillForm(page, { type: '05' });
  await page.click('#btnMakeRange');

  const before = await stateOf(page);
  await clearToast(page);
  const exported = await exportFile(page);
  assert.equal(exported.name, FILE_NAME);
  assert.deepEqual(exported.types, ['application/json']);
  assert.equal(exported.text, [
    '[',
    '  {',
    '    "ppkp": "01",',
    '    "shs": "2",',
    '    "zone": "03",',
    '    "addr": "001",',
    '    "type": "01",',
    '    "name": "дымовой 001\\t\\u0001",',
    '    "id": "d1"',
    '  },',
    '  {',
    '    "id": "d2",',
    '    "ppkp": "01",',
    '    "shs": "2",',
    '    "zone": "03",',
    '    "addr": "*",',
    '    "type": "05",',
    '    "name": "зона 03 оповещатель"',
    '  },',
    '  {',
    '    "name": "Датчик \\"коридор\\" \\\\ 3эт",',
    '    "ppkp": "01",',
    '    "shs": "2",',
    '    "zone": "04",',
    '    "addr": "010",',
    '    "type": "02",',
    '    "id": "d3"',
    '  },',
    ...['001', '002'].flatMap((a, i) => [
      '  {',
      `    "id": "d${4 + i}",`,
      `    "name": "Сирена ${a}",`,
      '    "ppkp": "01",',
      '    "shs": "2",',
      '    "zone": "04",',
      `    "addr": "${a}",`,
      '    "type": "05"',
      i ? '  }' : '  },',
    ]),
    ']',
  ].join('\n'));
  assert.equal(await toastText(page), '', 'the export says nothing');
  assert.deepEqual(await stateOf(page), before, 'the export changes nothing');

  // Back in through the hidden chooser, then once more through the button:
  // every record a second and a third time, under new identifiers, in
  // library order.
  const codes = (list) => page.evaluate((l) => l.map((d) => core.devCode(d)), list);
  let last = before;
  for (const how of ['input', 'button']) {
    assert.equal(await importFile(page, exported.file, how), 'Импортировано: 5', how);
    const now = await stateOf(page);
    const added = now.devices.slice(last.devices.length);
    assert.deepEqual(now.devices.slice(0, last.devices.length), last.devices);
    assert.deepEqual(added.map((d) => d.id), [0, 1, 2, 3, 4].map((i) => `d${last.seq + i}`));
    assert.deepEqual(added.map((d) => d.name), before.devices.map((d) => d.name));
    assert.deepEqual(await codes(added), await codes(before.devices));
    assert.equal(added[1].addr, '*');
    assert.deepEqual(added.map((d) => Object.keys(d).join()), Array(5).fill('id,name,ppkp,shs,zone,addr,type'));
    assert.equal(now.steps, last.steps + 1);
    assert.deepEqual([now.stored.devices, now.stored.formulas], [JSON.stringify(now.devices), last.stored.formulas]);
    last = now;
  }
  const v = await viewOf(page);
  assert.equal(v.devCount, '15');
  assert.equal(v.triggers[0].options.length, 16);
  assert.deepEqual(errors, []);
  await page.close();
});

test('an empty library offers no file', async () => {
  const { page, errors } = await startWith(browser);
  await page.evaluate(() => {
    window.offered = 0;
    const make = URL.createObjectURL;
    URL.createObjectURL = (blob) => { window.offered += 1; return make.call(URL, blob); };
  });
  const before = await stateOf(page);
  assert.equal(await toastOf(page, () => page.click('#btnExport')), 'Список пуст');
  assert.equal(await page.evaluate(() => window.offered), 0);
  assert.deepEqual(await stateOf(page), before);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the import takes the elements it can use, brought to width, and passes over the rest', async () => {
  const { page, errors } = await startWith(browser);
  const status = (await viewOf(page)).status;
  const elements = [
    [{ name: 'a', ppkp: 0, type: 5 }, { name: 'a', ppkp: '00', shs: '0', zone: '00', addr: '000', type: '05' }],
    [{ name: 'b', ppkp: null, type: '01' }, null],
    [{ name: 'c', type: '01' }, null],
    [{ name: '', ppkp: '01', type: '01' }, null],
    [{ name: 0, ppkp: '01', type: '01' }, null],
    [{ ppkp: '01', type: '01' }, null],
    [{ name: 'd', ppkp: '01', type: '' }, null],
    [{ name: 'e', ppkp: '01', type: 0 }, null],
    [{ name: 'f', ppkp: '01', type: false }, null],
    [{ name: 'f2', ppkp: '01' }, null],
    [{ id: 'd999', name: '  Имя с пробелами  ', ppkp: '123', shs: '2', zone: '3', addr: '*', type: '08' },
      { name: '  Имя с пробелами  ', ppkp: '23', shs: '2', zone: '03', addr: '*', type: '08' }],
    [{ type: '1', addr: 5, zone: 'z5', shs: 12, ppkp: '1', name: 7 }, { name: '7', ppkp: '01', shs: '2', zone: '05', addr: '005', type: '01' }],
    [{ name: 'g', ppkp: '01', type: '01', addr: '**' }, { name: 'g', ppkp: '01', shs: '0', zone: '00', addr: '0**', type: '01' }],
    [{ name: true, ppkp: false, type: '01', addr: null }, { name: 'true', ppkp: '00', shs: '0', zone: '00', addr: '000', type: '01' }],
    [{ name: 'h', ppkp: 1.5, zone: -3, type: '01' }, { name: 'h', ppkp: '15', shs: '0', zone: '03', addr: '000', type: '01' }],
    [{ name: 'i', ppkp: 1e21, type: '09' }, { name: 'i', ppkp: '21', shs: '0', zone: '00', addr: '000', type: '09' }],
    [{ name: 'j', ppkp: '01#', zone: '*', type: '05' }, { name: 'j', ppkp: '1#', shs: '0', zone: '0*', addr: '000', type: '05' }],
    ['текст', null], [5, null], [null, null], [[], null], [[{ name: 'k', ppkp: '01', type: '01' }], null], [true, null],
  ];
  const taken = elements.filter(([, record]) => record).map(([, record]) => record);
  const before = await stateOf(page);
  assert.equal(await importFile(page, asFile(JSON.stringify(elements.map(([e]) => e)))),
    `Импортировано: ${taken.length} · пропущено записей: ${elements.length - taken.length} (нужны name, ppkp и type)`);
  const now = await stateOf(page);
  assert.deepEqual(now.devices, taken.map((r, i) => ({ id: `d${i + 1}`, ...r })));
  assert.equal(now.steps, before.steps + 1);
  assert.equal(now.stored.devices, JSON.stringify(now.devices));
  // The editor's rows offer the new devices, and the formula card no longer
  // says the library is empty.
  const v = await viewOf(page);
  assert.equal(v.devCount, String(taken.length));
  assert.equal(v.actions[0].options.length, taken.length + 1);
  assert.match(status[1], /сначала добавьте устройства/);
  assert.deepEqual(v.status, ['status bad', '⚠ строка 1: выберите устройство · строка 1: выберите устройство']);

  // An array with nothing usable is still one undo step; it changes no
  // list, so the stored library is left as it stands.
  const standing = JSON.stringify(now.devices, null, 1);
  await page.evaluate(([key, text]) => localStorage.setItem(key, text), [DEVICES_KEY, standing]);
  assert.equal(await importFile(page, asFile('[{"name":"без ППКП","type":"01"}]')),
    'Импортировано: 0 — в файле нет записей устройств: нужны name, ppkp и type');
  const after = await stateOf(page);
  assert.deepEqual([after.devices, after.steps, after.stored.devices], [now.devices, now.steps + 1, standing]);
  assert.deepEqual(errors, []);
  await page.close();
});

// Bytes in a pseudo-random order that is the same at every run.
function garbage(size) {
  const bytes = Buffer.alloc(size);
  let x = 2463534242;
  for (let i = 0; i < size; i++) {
    x ^= x << 13; x >>>= 0; x ^= x >>> 17; x ^= x << 5; x >>>= 0;
    bytes[i] = x & 0xff;
  }
  bytes[0] = 0xff; // never the start of a JSON text
  return bytes;
}

test('files that are not a JSON list are refused and change nothing', async () => {
  const { page, errors } = await startWith(browser, {
    devices: [device('d1', 'Дым', '03', '001', '01')], formulas: ['01203001010100=01203002050100'],
  });
  const big = path.join(dir, 'garbage.json');
  writeFileSync(big, garbage(50 * 1024 * 1024));
  const refused = [
    ['not JSON', asFile('not json')],
    ['an object', asFile('{}')],
    ['an empty file', asFile('')],
    ['a text', asFile('"[]"')],
    ['null', asFile('null')],
    ['an unfinished list', asFile('[{"name":"a","ppkp":"01","type":"01"}')],
    ['100,000 opening brackets', asFile('['.repeat(100000))],
    ['invalid UTF-8 before the list', asFile(Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from('[]')]))],
    // Decoding drops one byte-order mark; a second one is text before the list.
    ['two byte-order marks', asFile(Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf, 0xef, 0xbb, 0xbf]), Buffer.from('[{"name":"a","ppkp":"01","type":"01"}]')]))],
    ['a list followed by a NUL byte', asFile('[{"name":"a","ppkp":"01","type":"01"}]\u0000')],
    ['a list followed by a NUL byte and more', asFile('[]\u0000[1]')],
    ['50 MB of garbage', big],
  ];
  // Every case is tried before the outcomes are compared, so that one
  // wrong outcome does not hide another.
  const seen = [];
  for (const [what, file] of refused) {
    const before = await stateOf(page);
    const message = await importFile(page, file);
    seen.push([what, message, JSON.stringify(await stateOf(page)) === JSON.stringify(before)]);
  }
  assert.deepEqual(seen, refused.map(([what]) => [what, 'Не удалось прочитать файл', true]));
  assert.deepEqual(errors, []);
  await page.close();
});

test('the file is read as UTF-8 decoding reads it, and any JSON list is read whole', async () => {
  const { page, errors } = await startWith(browser, { devices: [device('d1', 'Дым', '03', '001', '01')] });
  // A byte-order mark is dropped; a byte that is not UTF-8 becomes U+FFFD.
  const name = Buffer.concat([Buffer.from('Дат'), Buffer.from([0xd0, 0xff, 0x80]), Buffer.from('чик')]);
  const read = [
    ['a byte-order mark before the list', Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from('[{"name":"С меткой","ppkp":"01","type":"01"}]')]),
      [['С меткой', '01']]],
    ['invalid UTF-8 inside a name', Buffer.concat([Buffer.from('[{"name":"'), name, Buffer.from('","ppkp":"01","type":"01"}]')]),
      [['Дат\ufffd\ufffd\ufffdчик', '01']]],
    ['a list nested 100,000 deep', Buffer.from('['.repeat(100000) + ']'.repeat(100000)), []],
    // JSON sets no limit to a number; one beyond a double's range reads as
    // infinite, which has no digits and pads to zeros.
    ['a number beyond the range of a double', Buffer.from('[{"name":"Большое","ppkp":1e400,"type":"01"}]'), [['Большое', '00']]],
  ];
  assert.equal(new TextDecoder().decode(name), 'Дат\ufffd\ufffd\ufffdчик');
  const seen = [];
  for (const [what, bytes] of read) {
    const before = await stateOf(page);
    const message = await importFile(page, asFile(bytes));
    const now = await stateOf(page);
    seen.push([what, message, now.devices.slice(before.devices.length).map((d) => [d.name, d.ppkp]), now.steps - before.steps]);
  }
  const NOT_UTF8 = ' · файл не в кодировке UTF-8: буквы, записанные иначе, показаны знаком «\ufffd»';
  const told = (n, what) => (n ? `Импортировано: ${n}` : 'Импортировано: 0 — в файле нет записей устройств: нужны name, ppkp и type')
    + (what === 'invalid UTF-8 inside a name' ? NOT_UTF8 : '');
  assert.deepEqual(seen, read.map(([what, , records]) => [what, told(records.length, what), records, 1]));
  assert.deepEqual(errors, []);
  await page.close();
});
