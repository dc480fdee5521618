// The cause-and-effect matrix as an Excel workbook, read back by openpyxl (a
// reader nobody here wrote): the title block above the matrix, every cell
// framed and numbered, the heads coloured and repeated on every printed
// page, landscape and one page wide, the formulas' descriptions wrapped,
// the legend; and how its writer, loaded on demand, fails and recovers.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser } from './browser.mjs';
import { startWith, device, afterFrame } from './helpers.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
// Debian's python3, which has openpyxl (python3-openpyxl).
const PYTHON = '/usr/bin/python3';

let browser;
let dir;
before(async () => {
  browser = await openBrowser();
  dir = mkdtempSync(path.join(tmpdir(), 'vostrel-ce-book-'));
});
after(async () => { await browser?.close(); });

const LIBRARY = [device('d1', 'Дым 1', '03', '001', '01'), device('d2', 'ИПР 1', '03', '002', '03'),
  device('d3', 'Сирена <3> & Co', '03', '010', '05'), device('d4', 'Табло', '04', '011', '06'),
  device('d5', 'Дым 4', '04', '001', '01')];
const F1 = '01203001010100=01203010050100';
const F2 = '01203001010100x01203002030100=0120301005011E';
const F3 = '01203***010100=01204011060000';
const BAD = 'a<b>=';
const SITE = { devices: LIBRARY, formulas: [F1, F2, F3, BAD] };

const readXlsx = (file) => JSON.parse(execFileSync(PYTHON, [path.join(HERE, 'read_xlsx.py'), file], { encoding: 'utf8' }));

async function exported(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#btnCeExport')]);
  const file = path.join(dir, `${Date.now()}-${Math.random()}.xlsx`);
  await download.saveAs(file);
  return { name: download.suggestedFilename(), book: readXlsx(file) };
}

const today = () => {
  const d = new Date();
  return `${String(d.getDate()).padStart(2, '0')}.${String(d.getMonth() + 1).padStart(2, '0')}.${d.getFullYear()}`;
};

// The site's file, as the program writes it, at revision 3.
const siteFile = (formulas) => ({
  name: 'Школа №5.vostrel',
  mimeType: 'application/json',
  buffer: Buffer.from(JSON.stringify({
    format: 'vostrel-site', version: 1, name: 'Школа №5 & Co', devices: LIBRARY, formulas,
    saved: '2026-12-14T10:40:00+03:00', revision: 3, revised: '2026-12-14T10:40:00+03:00',
  })),
});

test('the matrix sheet: the title block, the matrix under it with every cell numbered, framed, its heads coloured', async () => {
  const { page, errors } = await startWith(browser, SITE);
  const { name, book } = await exported(page);
  assert.equal(name, 'Без названия — матрица.xlsx');
  assert.deepEqual(book.sheets.map((s) => s.name), ['Причины и следствия', 'Формулы', 'Обозначения']);
  const [matrix] = book.sheets;
  const corner = await page.evaluate(() => core.ceMatrix().corner);
  const rows = matrix.rows.map((r) => r.slice(0, 4));
  assert.deepEqual(rows, [
    ['Матрица причин и следствий', null, null, null],
    ['Без названия', null, null, null],
    [`Редакция 1 от ${today()}`, null, null, null],
    [`Дата: ${today()}`, null, null, null],
    ['Причины — строки, следствия — столбцы', null, null, null],
    ['Неверных формул не учтено: 1', null, null, null],
    [null, null, null, null],
    [corner, 'Код', 'Сирена <3> & Co', 'Табло'],
    [null, null, '0120301005', '0120401106'],
    ['ППКП 01 ШС 2 зона 03, все адреса, дымовой (1 устр.)', '01203***01', null, 'выкл (ф.3)'],
    ['Дым 1', '0120300101', 'вкл (ф.1); вкл 30 с (И, ф.2)', null],
    ['ИПР 1', '0120300203', 'вкл 30 с (И, ф.2)', null],
  ]);
  assert.ok(matrix.rows.every((r) => r.length === 4), 'nothing beside the matrix');
  // Every cell of the matrix framed, empty ones too; the two head rows and
  // the two cause columns coloured, the effects' names in bold; the title
  // block unframed.
  assert.deepEqual(matrix.looks.slice(7), [
    ['fcbw', 'fcbw', 'fcbw', 'fcbw'],
    ['fcw', 'fcw', 'fcw', 'fcw'],
    ['fcw', 'fcw', 'fw', 'fw'],
    ['fcw', 'fcw', 'fw', 'fw'],
    ['fcw', 'fcw', 'fw', 'fw'],
  ]);
  assert.ok(matrix.looks.slice(0, 7).every((r) => r.every((l) => !l.includes('f'))), JSON.stringify(matrix.looks));
  assert.equal(matrix.freeze, 'C10', 'the title and the heads stay in view');
  assert.ok(matrix.widths.A >= 'ППКП 01 ШС 2 зона 03, все адреса, дымовой (1 устр.)'.length, 'the causes\' names fit');
  assert.ok(matrix.widths.C >= 'вкл 30 с (И, ф.2)'.length && matrix.widths.C <= 26, JSON.stringify(matrix.widths));
  assert.ok(matrix.heights['11'] >= 30, 'a cell of two entries wraps, and its row is as tall as its lines');

  // The file is named after the site's name, trimmed, with what no file
  // system takes replaced; the title block names the site as typed.
  await page.fill('#siteName', '  Школа №5: корпус "Б"  ');
  const named = await exported(page);
  assert.equal(named.name, 'Школа №5_ корпус _Б_ — матрица.xlsx');
  assert.equal(named.book.sheets[0].rows[1][0], 'Школа №5: корпус "Б"');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the matrix prints landscape, one page wide, its heads on every page, the site and the page\'s number on each', async () => {
  const { page, errors } = await startWith(browser, SITE);
  await page.setInputFiles('#fileSite', siteFile([F1, F2]));
  await page.waitForFunction(() => core.siteState().revision === 3);
  const { name, book } = await exported(page);
  assert.equal(name, 'Школа №5 & Co — матрица.xlsx');
  const [matrix, list, legend] = book.sheets;
  assert.deepEqual(matrix.rows.slice(0, 5).map((r) => r[0]), ['Матрица причин и следствий', 'Школа №5 & Co',
    'Редакция 3 от 14.12.2026', `Дата: ${today()}`, 'Причины — строки, следствия — столбцы']);
  // No formula is malformed: the heads come a row higher.
  assert.deepEqual(matrix.setup, {
    orientation: 'landscape', paperSize: 9, fitToPage: true, fitToWidth: 1, fitToHeight: 0,
    titleRows: '$7:$8', titleColumns: '$A:$B',
    header: ['Школа №5 && Co', null, 'Редакция 3 от 14.12.2026'], footer: [null, 'стр. &P из &N', null],
  });
  assert.equal(matrix.rows[6][0], await page.evaluate(() => core.ceMatrix().corner), 'the repeated rows are the heads');
  assert.equal(matrix.freeze, 'C9');
  for (const sheet of [list, legend]) {
    assert.equal(sheet.setup.titleRows, '$1:$1', sheet.name);
    assert.equal(sheet.setup.fitToWidth, 1, sheet.name);
    assert.equal(sheet.setup.fitToHeight, 0, sheet.name);
    assert.equal(sheet.freeze, 'A2', sheet.name);
    assert.deepEqual(sheet.setup.footer, [null, 'стр. &P из &N', null], sheet.name);
  }
  assert.equal(list.setup.orientation, 'landscape');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the formulas, their descriptions wrapped, and the legend of every sign a cell holds', async () => {
  const { page, errors } = await startWith(browser, SITE);
  const { book } = await exported(page);
  const [, list, legend] = book.sheets;
  assert.deepEqual(list.rows, [
    ['№', 'Формула', 'Описание', 'Замечание'],
    [1, F1, 'Дым 1 → Сирена <3> & Co', null],
    [2, F2, 'Дым 1 И ИПР 1 → Сирена <3> & Co +30с', null],
    [3, F3, 'дымовой зона 03 адр ∗∗∗ → Табло (выкл)', null],
    [4, BAD, null, 'неверная запись'],
  ]);
  assert.deepEqual(list.looks.map((r) => r[2]), ['fcbw', 'fw', 'fw', 'fw', 'fw'], 'framed, the descriptions wrapped');
  assert.ok(list.widths.B >= F2.length, 'the formulas fit');
  assert.equal(legend.rows[0].join('|'), 'Обозначение|Значение');
  assert.deepEqual(legend.rows.slice(1).map((r) => r[0]),
    ['Строка', 'Столбец', 'вкл', 'выкл', '10 с', 'ф.12', 'И', ';', '*', 'неверная запись']);
  assert.ok(legend.rows.slice(1).every((r) => typeof r[1] === 'string' && r[1].length > 5));
  assert.ok(legend.looks.every((r) => r.every((l) => l.startsWith('f'))), 'the legend is framed');
  assert.deepEqual(errors, []);
  await page.close();
});

test('an empty list still writes every sheet with its heads; a text like a formula stays text', async () => {
  const { page, errors } = await startWith(browser, { devices: LIBRARY, formulas: [] });
  const { book } = await exported(page);
  const corner = await page.evaluate(() => core.ceMatrix().corner);
  assert.ok(corner, 'the workbook heads its sheet all the same');
  assert.deepEqual(book.sheets[0].rows.slice(5), [[null, null], [corner, 'Код'], [null, null]]);
  assert.deepEqual(book.sheets[1].rows, [['№', 'Формула', 'Описание', 'Замечание']]);
  assert.equal(book.sheets[2].rows.length, 11);
  await page.evaluate(() => { localStorage.setItem('dahua_formulas_v1', JSON.stringify(['=HYPERLINK("x")+1'])); });
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  const again = (await exported(page)).book.sheets[1];
  assert.deepEqual(again.rows[1], [1, '=HYPERLINK("x")+1', null, 'неверная запись']);
  assert.deepEqual(again.types, ['n', 's'], 'stored as text, never as a formula to compute');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a writer that cannot be loaded is told, and the next press loads it', async () => {
  const { page, errors } = await startWith(browser, SITE);
  // The writer is looked for beside the page: a page whose base points
  // nowhere does not find it.
  await page.evaluate(() => {
    const base = document.createElement('base');
    base.href = 'http://127.0.0.1:9/';
    base.id = 'nowhere';
    document.head.prepend(base);
  });
  await page.click('#btnCeExport');
  await page.waitForFunction(() => document.getElementById('noticeCount').textContent === '1');
  await page.click('#btnNotices');
  assert.match(await page.textContent('#noticeList'), /Не удалось составить книгу Excel: Error: не загружен модуль записи excel-writer\.js/);
  await page.click('#btnNotices');
  assert.equal(await page.evaluate(() => document.getElementById('btnCeExport').disabled), false, 'the button is back');
  await page.evaluate(() => document.getElementById('nowhere').remove());
  assert.equal((await exported(page)).book.sheets.length, 3);
  assert.ok(errors.every((e) => /excel-writer\.js|ERR_CONNECTION_REFUSED|Failed to load/.test(e)), errors.join('\n'));
  await page.close();
});

// A site's matrix: a title block, 300 effects over 120 causes; it still
// prints one page wide with its heads repeated, and every cell is framed.
test('a wide matrix: every one of its cells framed, one page wide', async () => {
  const pad = (n, w) => String(n).padStart(w, '0');
  const formulas = Array.from({ length: 300 }, (_, i) => `012${pad(10 + (i % 40), 2)}${pad(1 + (i % 120), 3)}010100=01250${pad(i + 1, 3)}050100`);
  const { page, errors } = await startWith(browser, { devices: [], formulas });
  await afterFrame(page);
  const { book } = await exported(page);
  const [matrix] = book.sheets;
  const heads = matrix.rows.findIndex((r) => r[1] === 'Код');
  const body = matrix.looks.slice(heads);
  assert.equal(body.length, 2 + 120);
  assert.ok(body.every((r) => r.length === 302 && r.every((l) => l.startsWith('f'))), 'every cell framed');
  assert.equal(matrix.setup.fitToWidth, 1);
  assert.equal(matrix.setup.titleRows, `$${heads + 1}:$${heads + 2}`);
  const filled = matrix.rows.slice(heads + 2).flat().filter((v) => typeof v === 'string' && v.includes('(ф.')).length;
  assert.equal(filled, 300, 'each formula in its cell');
  assert.deepEqual(errors, []);
  await page.close();
});
