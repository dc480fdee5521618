// The documents for sign-off: the cause-and-effect matrix in the output area
// (its workbook: ce_workbook.test.mjs), the design checks with their clicks,
// the commissioning test sheet and the report as Chromium prints them (read
// back with pdftotext), and what the wizard says compact mode leaves out.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { openBrowser } from './browser.mjs';
import { startWith, device, afterFrame, answerNext, questionsAsked } from './helpers.mjs';

let browser;
let dir;
before(async () => {
  browser = await openBrowser();
  dir = mkdtempSync(path.join(tmpdir(), 'vostrel-docs-'));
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

test('the cause-and-effect matrix: causes by rows, effects by columns, each formula\'s entry, the malformed counted', async () => {
  const { page, errors } = await startWith(browser, SITE);
  await page.click('#btnCeMatrix');
  const shown = await page.evaluate(() => {
    const out = document.getElementById('verifyOut');
    const table = out.querySelector('table.ce');
    return {
      rows: [...table.rows].map((tr) => [...tr.cells].map((c) => [...c.children].map((e) => e.textContent).join('|') || c.textContent)),
      note: out.querySelector('.note')?.textContent,
      bold: out.querySelectorAll('b').length,
      sticky: [getComputedStyle(table.rows[0].cells[1]).position, getComputedStyle(table.rows[1].cells[0]).position],
    };
  });
  // Core's corner and note; the rows as core's matrix gives them.
  const m = await page.evaluate(() => core.ceMatrix());
  assert.ok(m.corner && m.malformedNote, JSON.stringify(m));
  assert.deepEqual(shown.rows, [
    [m.corner, 'Сирена <3> & Co|0120301005', 'Табло|0120401106'],
    ['ППКП 01 ШС 2 зона 03, все адреса, дымовой (1 устр.)|01203***01', '', 'выкл (ф.3)'],
    ['Дым 1|0120300101', 'вкл (ф.1); вкл 30 с (И, ф.2)', ''],
    ['ИПР 1|0120300203', 'вкл 30 с (И, ф.2)', ''],
  ]);
  assert.equal(shown.note, m.malformedNote);
  assert.equal(shown.bold, 0, 'names as plain text');
  assert.deepEqual(shown.sticky, ['sticky', 'sticky'], 'the first row and column stay in view');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a site-sized matrix draws only what is in view, its heads kept as the area scrolls', async () => {
  const zone = (z) => String(z).padStart(2, '0');
  const formulas = Array.from({ length: 80 }, (_, i) => `012${zone(i + 10)}001010100=012${zone(i + 11)}002050100`);
  const { page, errors } = await startWith(browser, { devices: [], formulas });
  await page.click('#btnCeMatrix');
  await afterFrame(page);
  const drawn = () => page.evaluate(() => document.querySelectorAll('#verifyOut table.ce td:not(.pad)').length);
  assert.ok(await drawn() < 80 * 80, 'not all cells are drawn');
  await page.evaluate(() => { const box = document.getElementById('verifyOut'); box.scrollIntoView({ block: 'center' }); window.scrollBy(0, box.getBoundingClientRect().top - document.querySelector('header.top').getBoundingClientRect().bottom - 8); box.scrollTop = box.scrollHeight; box.scrollLeft = box.scrollWidth; });
  await afterFrame(page);
  await afterFrame(page);
  const corner = await page.evaluate(() => {
    const box = document.getElementById('verifyOut').getBoundingClientRect();
    const at = document.elementFromPoint(box.left + 30, box.top + 10)?.closest('th');
    const last = [...document.querySelectorAll('#verifyOut table.ce td:not(.pad)')].some((td) => td.textContent === 'вкл (ф.80)');
    return { head: at?.textContent ?? null, last };
  });
  assert.equal(corner.head, await page.evaluate(() => core.ceMatrix().corner), 'the corner stays at the top left');
  assert.ok(corner.last, 'the far corner of the matrix is drawn once in view');
  assert.deepEqual(errors, []);
  await page.close();
});

test('design checks: the count, each finding in its order and style, a click brings its formula or device into view', async () => {
  const { page, errors } = await startWith(browser, SITE);
  await page.click('#btnDesign');
  const shown = await page.evaluate(() => ({
    head: document.querySelector('#verifyOut .design-head')?.textContent,
    items: [...document.querySelectorAll('#verifyOut ul.design > li')].map((li) => `${li.className}: ${li.textContent}`),
  }));
  // What core finds, each finding a line of its kind, in core's order.
  const found = await page.evaluate(() => core.designChecks());
  assert.deepEqual(shown, { head: found.heading, items: found.findings.map((f) => `${f.kind}: ${f.text}`) });
  assert.deepEqual(found.findings.map((f) => [f.kind, f.formula, f.device]),
    [['uncovered', -1, 4], ['idle', -1, 3], ['silent', -1, 4], ['mcp-delay', 1, -1], ['bad', 3, -1]]);
  await page.click('#verifyOut li.bad');
  assert.equal(await page.evaluate(() => document.querySelector('#list > li.found .ftext')?.textContent), BAD);
  await page.fill('#devSearch', 'Сирена');
  await page.dispatchEvent('#devSearch', 'input');
  await page.click('#verifyOut li.idle');
  assert.equal(await page.evaluate(() => document.querySelector('#devlist > li.found .dnm')?.textContent), 'Табло',
    'a search that hid the device is cleared');
  await page.focus('#verifyOut li.uncovered');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.querySelector('#devlist > li.found .dnm')?.textContent), 'Дым 4',
    'Enter on a finding shows it as a click does');

  // A site with nothing to remark.
  const clean = await startWith(browser, { devices: LIBRARY.slice(0, 3), formulas: [F1, '01203002030100=01203010050100'] });
  await clean.page.click('#btnDesign');
  assert.deepEqual(await clean.page.evaluate(() => [...document.getElementById('verifyOut').children]
    .map((e) => `${e.className}: ${e.textContent}`)), ['status ok: ✔ Замечаний нет', 'design-box: ']);
  assert.deepEqual([...errors, ...clean.errors], []);
  await page.close();
  await clean.page.close();
});

// ---- printing ----------------------------------------------------------------

// Prints what `button` chose as Chromium prints it (printing counted, not
// run, as headless Chromium would hold the page in its preview): the PDF's
// pages as text.
async function printed(page, button, name) {
  await page.evaluate(() => { window.__printed = 0; window.print = () => { window.__printed++; }; });
  await page.click(button);
  assert.equal(await page.evaluate(() => window.__printed), 1, 'printing started once');
  const file = path.join(dir, `${name}.pdf`);
  await page.pdf({ path: file, format: 'A4' });
  const pages = Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [file], { encoding: 'utf8' }))[1]);
  const text = (n) => execFileSync('pdftotext', ['-layout', '-f', String(n), '-l', String(n), file, '-'], { encoding: 'utf8' })
    .split('\n').map((l) => l.trim().replace(/\s+/g, ' ')).filter(Boolean);
  return Array.from({ length: pages }, (_, i) => text(i + 1));
}

const today = () => {
  const d = new Date();
  return `${String(d.getDate()).padStart(2, '0')}.${String(d.getMonth() + 1).padStart(2, '0')}.${d.getFullYear()}`;
};

test('the test sheet: a table for each trigger side, its cause named, each effect with its formula, a box and room for a remark, the lines to sign', async () => {
  const { page, errors } = await startWith(browser, SITE);
  const asked = questionsAsked(page);
  const pages = await printed(page, '#btnTestSheet', 'test-sheet');
  assert.deepEqual(asked, [], 'a short sheet asks nothing');
  assert.equal(pages.length, 1);
  const COLUMNS = 'Следствие Код Действие Задержка, с Условие Формула Проверено Замечание';
  // Core's title, note and signers, where the sheet puts them.
  const sheet = await sheetTexts(page);
  assert.deepEqual(pages[0], [
    'Без названия', sheet.title, `Без названия · ${today()}`,
    'Формула 1', 'Причина: Дым 1 (0120300101)', COLUMNS, 'Сирена <3> & Co 0120301005 вкл 0 1',
    'Формула 2', 'Причина: Дым 1 (0120300101); ИПР 1 (0120300203)', COLUMNS, 'Сирена <3> & Co 0120301005 вкл 30 все вместе 2',
    'Формула 3', 'Причина: ППКП 01 ШС 2 зона 03, все адреса, дымовой (1 устр.) (01203***01)', COLUMNS, 'Табло 0120401106 выкл 0 3',
    sheet.malformedNote,
    ...sheet.signers.map((who) => `${who} подпись фамилия, инициалы дата`),
    'стр. 1 из 1',
  ].map((l) => l.replace(/\s+/g, ' ')));
  assert.equal(await page.evaluate(() => document.querySelectorAll('#printArea table.steps td.tick .box').length), 3);
  // The next printing, started any other way, is the report again.
  await page.evaluate(() => dispatchEvent(new Event('afterprint')));
  await page.evaluate(() => dispatchEvent(new Event('beforeprint')));
  const title = await page.evaluate(() => core.objectReport().title);
  assert.ok(title && title !== sheet.title);
  assert.equal(await page.evaluate(() => document.querySelector('#printArea h1').textContent), title);
  assert.deepEqual(errors, []);
  await page.close();
});

// The test sheet's own texts as core gives them for the site the page holds:
// its title, malformed note and the three who sign (none of them empty).
async function sheetTexts(page) {
  const s = await page.evaluate(() => core.testSheet());
  assert.ok(s.title && s.signers.length === 3 && s.signers.every(Boolean), JSON.stringify(s.signers));
  return s;
}

// Detectors of zone 05, each the cause of its own formula, the i-th with
// `effects(i)` sounders: pages of tables.
const sheetOfPages = (count, effects) => Array.from({ length: count }, (_, i) => `01205${String(i + 1).padStart(3, '0')}010100=`
  + Array.from({ length: effects(i) }, (_, k) => `01206${String(k + 1).padStart(3, '0')}050100`).join('+'));

test('every page of a long test sheet carries the site at its head and its number at its foot; the signatures end it', async () => {
  // Tables of one to five lines, so that pages end at every part of one
  // (without the rules that keep a table's head with its lines, pages 2 to
  // 8 of these end on one).
  const { page, errors } = await startWith(browser, { devices: LIBRARY, formulas: sheetOfPages(40, (i) => 1 + ((i * 3) % 5)) });
  // Quotes, a backslash and markup in the name stay what they are at the
  // head of each page.
  const site = 'Школа "№5" \\ <корпус> 2';
  await page.fill('#siteName', site);
  const pages = await printed(page, '#btnTestSheet', 'test-sheet-long');
  const { signers } = await sheetTexts(page);
  assert.ok(pages.length >= 3, `${pages.length} pages`);
  const estimated = await page.evaluate(() => core.testSheet().pages);
  assert.ok(Math.abs(estimated - pages.length) <= 1, `estimated ${estimated}, printed ${pages.length}`);
  pages.forEach((lines, i) => {
    assert.equal(lines[0], site, `page ${i + 1} names the site`);
    assert.equal(lines.at(-1), `стр. ${i + 1} из ${pages.length}`, `page ${i + 1} is numbered`);
    assert.ok(lines.some((l) => l.endsWith('Проверено Замечание')), `page ${i + 1} has the columns`);
    assert.equal(lines.some((l) => l.startsWith(`${signers.at(-1)} `)), i === pages.length - 1, `page ${i + 1}: the signatures on the last page only`);
    assert.ok(!/^(Формулы? \d|Причина:)/.test(lines.at(-2)), `page ${i + 1} ends on a table's head: ${lines.at(-2)}`);
  });
  assert.ok(signers.every((who) => pages.at(-1).some((l) => l.startsWith(`${who} подпись`))));
  // Every formula's table, in order.
  const headings = pages.flat().filter((l) => /^Формула \d+$/.test(l));
  assert.deepEqual(headings, Array.from({ length: 40 }, (_, i) => `Формула ${i + 1}`));
  await page.emulateMedia({ media: 'print' });
  const widths = await page.evaluate(() => {
    const area = document.getElementById('printArea');
    return [...area.querySelectorAll('table')].map((t) => t.getBoundingClientRect().width - area.getBoundingClientRect().width);
  });
  assert.ok(widths.every((w) => w <= 0.5), 'the tables keep to the paper\'s width');
  await page.emulateMedia({ media: null });
  assert.deepEqual(errors, []);
  await page.close();
});

test('a test sheet of more than 500 pages asks first, and is printed only on "yes"', async () => {
  const { page, errors } = await startWith(browser, { devices: LIBRARY, formulas: sheetOfPages(400, () => 40) });
  await page.evaluate(() => { window.__printed = 0; window.print = () => { window.__printed++; }; });
  const pages = await page.evaluate(() => core.testSheet().pages);
  assert.ok(pages > 500, `${pages} pages`);
  const question = `Лист проверки займёт около ${pages} страниц. Печатать?`;
  const no = answerNext(page, false);
  await page.click('#btnTestSheet');
  assert.equal(await no, question);
  assert.equal(await page.evaluate(() => window.__printed), 0, 'not printed');
  const yes = answerNext(page, true);
  await page.click('#btnTestSheet');
  assert.equal(await yes, question);
  assert.equal(await page.evaluate(() => window.__printed), 1, 'printed');
  await page.evaluate(() => dispatchEvent(new Event('beforeprint')));
  assert.equal(await page.evaluate(() => document.querySelectorAll('#printArea table.steps').length), 400);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a long report prints within the page, its table header on every page, numbered pages, no heading left at a foot', async () => {
  const long = 'Оповещатель_в_коридоре_третьего_этажа_у_лестничной_клетки_номер_два_без_пробелов_вовсе';
  const devices = Array.from({ length: 140 }, (_, i) => device(`d${i + 1}`, i === 3 ? long : `Датчик ${i + 1}`, '03',
    String(i + 1).padStart(3, '0'), '01'));
  const formulas = Array.from({ length: 60 }, (_, i) => `01203${String(i + 1).padStart(3, '0')}010100=01203***050100`);
  const { page, errors } = await startWith(browser, { devices, formulas });
  const pages = await printed(page, '#btnReport', 'report-long');
  assert.ok(pages.length >= 4, `${pages.length} pages`);
  pages.forEach((lines, i) => {
    assert.equal(lines.at(-1), `стр. ${i + 1} из ${pages.length}`, `page ${i + 1} is numbered`);
    const body = lines.slice(0, -1);
    if (body.some((l) => /^\d+ Датчик \d+ /.test(l))) assert.ok(body.includes('# Имя Код Зона Тип'), `page ${i + 1} repeats the header`);
    assert.ok(!/^(Устройства|Формулы связей) \(\d+\)$/.test(body.at(-1)), `page ${i + 1} ends on a heading`);
  });
  // The long name wraps inside its column: every piece is printed, and no
  // table is wider than the print area.
  const all = pages.flat().join('');
  assert.ok(all.replace(/\s/g, '').includes(long), 'the long name is printed whole');
  await page.emulateMedia({ media: 'print' });
  const widths = await page.evaluate(() => {
    const area = document.getElementById('printArea');
    return [...area.querySelectorAll('table')].map((t) => t.getBoundingClientRect().width - area.getBoundingClientRect().width);
  });
  assert.ok(widths.every((w) => w <= 0.5), JSON.stringify(widths));
  await page.emulateMedia({ media: null });
  assert.deepEqual(errors, []);
  await page.close();
});

// Wherever the device table ends on a page, the heading of the formulas
// goes with its first formula: as the table grows row by row, the heading
// reaches the foot of the first page and moves to the next one whole.
test('the formulas\' heading is never left alone at the foot of a page', async () => {
  const formulas = ['01203001010100=01203***050100', '01203002010100=01203***050100'];
  let moved = 0;
  for (let count = 30; count <= 44; count++) {
    const devices = Array.from({ length: count }, (_, i) => device(`d${i + 1}`, `Датчик ${i + 1}`, '03', String(i + 1).padStart(3, '0'), '01'));
    const { page, errors } = await startWith(browser, { devices, formulas });
    const pages = await printed(page, '#btnReport', `heading-${count}`);
    const heading = 'Формулы связей (2)';
    const at = pages.findIndex((lines) => lines.includes(heading));
    const lines = pages[at].slice(0, -1);
    assert.notEqual(lines.at(-1), heading, `${count} devices: the heading ends page ${at + 1}`);
    assert.equal(lines[lines.indexOf(heading) + 1], `1. ${formulas[0]}`, `${count} devices: the first formula follows`);
    if (at > 0 && lines[0] === heading) moved++;
    assert.deepEqual(errors, []);
    await page.close();
  }
  assert.ok(moved > 0, 'some length put the heading at the top of a page of its own');
});
