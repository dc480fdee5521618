// The device library exported to Excel, read back by openpyxl: one sheet
// "Устройства", the heading row the import looks for, a row per device in
// library order, every cell a text ("01" stays "01"), the heading frozen and
// filtered, the columns fitted; an empty library is only told.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser } from './browser.mjs';
import { startWith, device, toastOf, stateOf } from './helpers.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
// Debian's python3, which has openpyxl (python3-openpyxl).
const PYTHON = '/usr/bin/python3';

let browser;
let dir;
before(async () => {
  browser = await openBrowser();
  dir = mkdtempSync(path.join(tmpdir(), 'vostrel-sheet-export-'));
});
after(async () => { await browser?.close(); });

const readXlsx = (file) => JSON.parse(execFileSync(PYTHON, [path.join(HERE, 'read_xlsx.py'), file], { encoding: 'utf8' }));

async function exported(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#btnExportSheet')]);
  const file = path.join(dir, `${Date.now()}-${Math.random()}.xlsx`);
  await download.saveAs(file);
  return { name: download.suggestedFilename(), book: readXlsx(file) };
}

const LONG = 'Оповещатель в коридоре третьего этажа у лестничной клетки';
const LIBRARY = [
  device('d1', 'Дым 1', '03', '001', '01'),
  device('d2', `  ${LONG} `, '03', '010', '05', { ppkp: '12', shs: '1' }),
  device('d3', 'Вся зона 00', '00', '*', '01'),
  device('d4', '=СУММ(A1:A2)', '09', '099', '08'),
];

test('one sheet of texts: the heading row, each device in library order, frozen, filtered, fitted', async () => {
  const { page, errors } = await startWith(browser, { devices: LIBRARY, formulas: [] });
  assert.equal(await page.textContent('#btnExportSheet'), 'Экспорт в Excel');
  assert.equal(await page.evaluate(() => document.getElementById('btnExportSheet').previousElementSibling.id), 'fileImport',
    'at the foot of the device card, after the JSON links');
  const before = await stateOf(page);
  const { name, book } = await exported(page);
  assert.equal(name, 'Без названия — устройства.xlsx');
  assert.equal(book.sheets.length, 1);
  const [sheet] = book.sheets;
  assert.equal(sheet.name, 'Устройства');
  assert.deepEqual(sheet.rows, [
    ['Имя', 'ППКП', 'ШС', 'Зона', 'Адрес', 'Тип', 'Тип (название)', 'Код'],
    ['Дым 1', '01', '2', '03', '001', '01', 'дымовой', '0120300101'],
    [`  ${LONG} `, '12', '1', '03', '010', '05', 'оповещатель', '1210301005'],
    ['Вся зона 00', '01', '2', '00', '*', '01', 'дымовой', '01200***01'],
    // A type without a name leaves its name empty; a name like a formula
    // stays the name.
    ['=СУММ(A1:A2)', '01', '2', '09', '099', '08', null, '0120909908'],
  ]);
  assert.deepEqual(sheet.types, ['s'], 'every cell a text, never a number or a formula');
  assert.ok(sheet.looks.every((r) => r.every((l) => l.includes('t'))), 'typed over, a cell stays text');
  assert.ok(sheet.looks[0].every((l) => l.includes('b')), 'the heading in bold');
  assert.equal(sheet.freeze, 'A2', 'the heading stays in view');
  assert.equal(sheet.filter, 'A1:H5', 'the heading filters the rows');
  assert.equal(sheet.setup.titleRows, '$1:$1', 'and heads every printed page');
  assert.ok(sheet.widths.A >= `  ${LONG} `.length, `names fit: ${sheet.widths.A}`);
  assert.ok(sheet.widths.H >= 10, 'codes fit');
  // Exporting changes nothing.
  const afterwards = await stateOf(page);
  assert.deepEqual(afterwards, before);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the file is named after the site; an empty library is only told', async () => {
  const { page, errors } = await startWith(browser, { devices: LIBRARY.slice(0, 1), formulas: [] });
  await page.fill('#siteName', '  Школа №5: корпус "Б"  ');
  assert.equal((await exported(page)).name, 'Школа №5_ корпус _Б_ — устройства.xlsx');

  const empty = await startWith(browser, { devices: [], formulas: [] });
  let downloads = 0;
  empty.page.on('download', () => { downloads++; });
  assert.equal(await toastOf(empty.page, () => empty.page.click('#btnExportSheet')), 'Список пуст');
  assert.equal(await empty.page.evaluate(() => document.querySelector('script[src$="excel-writer.js"]')), null,
    'the writer is not even loaded');
  assert.equal(downloads, 0);
  assert.deepEqual([...errors, ...empty.errors], []);
  await page.close();
  await empty.page.close();
});
