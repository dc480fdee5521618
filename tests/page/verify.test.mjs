// The verification card: the link schema, the zone link matrix and the
// comparison with a FLASH.cfg drawn into the output area, the import of the
// panel's missing formulas, and the object report as Chromium prints it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { openBrowser } from './browser.mjs';
import { startWith, device, toastOf, stateOf } from './helpers.mjs';
import { MALFORMED_TEXTS, WELL_FORMED_X, MARK } from './malformed_formulas.mjs';
import { scrollBox, seen, matrixEdges } from './windowed_view.mjs';
import { makeDevices, makeFormulas } from '../../bench/site.mjs';

let browser;
let dir;
before(async () => {
  browser = await openBrowser();
  dir = mkdtempSync(path.join(tmpdir(), 'vostrel-verify-'));
});
after(async () => { await browser?.close(); });

const A = '01203001010100+01203002030100=01203010050100+01204011090100';
const B = '012*****010100=01205***05011E';
const C = '01204001010100=01204011090100';
const D = '01206001010100x01206002020100=0120600305000A';
const LIBRARY = [device('d1', 'Дым <b>1</b> & Co', '03', '001', '01'), device('d2', 'ИПР 1', '03', '002', '03'),
  device('d3', 'Опов 1', '03', '010', '05'), device('d4', 'Модуль', '04', '011', '09'), device('d5', 'Датчик 08', '04', '012', '08')];

// What the output area shows, read as the user reads it.
const verifyOut = (page) => page.evaluate(() => {
  const out = document.getElementById('verifyOut');
  return {
    html: out.innerHTML,
    text: out.textContent,
    empty: [...out.querySelectorAll('.empty')].map((e) => e.textContent),
    items: [...out.querySelectorAll('ol.schema > li')].map((li) => li.textContent),
    table: [...out.querySelectorAll('table.mx tr')].map((tr) => [...tr.children].map((c) => c.textContent)),
    caption: out.querySelector('.muted')?.textContent ?? null,
    notes: [...out.querySelectorAll('table.mx ~ .muted')].map((e) => e.textContent),
    buttons: [...out.querySelectorAll('button')].map((b) => `${b.id} ${b.className} ${b.textContent}`),
    ours: [...out.querySelectorAll('ul.cmp-list > li')].map((li) => li.textContent),
    oursMarked: [...out.querySelectorAll('ul.cmp-list > li')].map((li) => [li.className, li.querySelector('.fnote')?.textContent ?? null]),
  };
});

test('the schema and the zone matrix of a small site, and of an empty list', async () => {
  const { page, errors } = await startWith(browser, { devices: LIBRARY, formulas: [A, B, 'a<b>=', C, A] });
  await page.click('#btnSchema');
  let v = await verifyOut(page);
  const a = 'Дым <b>1</b> & Co ИЛИ ИПР 1 → Опов 1 ИЛИ Модуль';
  assert.deepEqual(v.items, [a, 'дымовой зона ∗∗ адр ∗∗∗ → оповещатель зона 05 адр ∗∗∗ +30с', 'a<b>= — неверная запись формулы',
    'дымовой зона 04 адр 001 → Модуль', a]);
  assert.equal(await page.evaluate(() => document.querySelectorAll('#verifyOut b').length), 0, 'names as plain text');
  await page.click('#btnZoneMx');
  v = await verifyOut(page);
  // Core's caption, corner, mark and note, the mark where core links zones.
  const m = await page.evaluate(() => core.zoneLinkMatrix());
  assert.ok(m.caption && m.corner && m.mark && m.malformedNote, JSON.stringify(m));
  assert.equal(v.caption, m.caption);
  const o = m.mark;
  assert.deepEqual(v.table, [
    [m.corner, '**', '03', '04', '05'],
    ['**', '', '', '', o],
    ['03', '', o, o, ''],
    ['04', '', '', o, ''],
    ['05', '', '', '', ''],
  ]);
  assert.deepEqual(v.notes, [m.malformedNote]);

  // The area keeps the old view after the list changes, until pressed again.
  await page.click('#list > li:nth-child(1) [data-act="del"]');
  assert.deepEqual((await verifyOut(page)).table.length, 5);
  page.once('dialog', (d) => d.accept());
  await page.click('#btnClearList');
  assert.deepEqual((await stateOf(page)).formulas, []);
  assert.equal((await verifyOut(page)).table.length, 5, 'still the old matrix');
  for (const [button, empty] of [['#btnSchema', () => core.linkSchema().empty], ['#btnZoneMx', () => core.zoneLinkMatrix().empty]]) {
    await page.click(button);
    v = await verifyOut(page);
    const said = await page.evaluate(empty);
    assert.ok(said, button);
    assert.deepEqual([v.empty, v.items, v.table], [[said], [], []], button);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

const ascii = (text) => [...Buffer.from(text, 'latin1')];
// A panel's file: a device entry, then formulas as printable text between
// bytes that are not.
const panelFile = (...formulas) => ({
  name: 'FLASH.cfg', mimeType: 'application/octet-stream',
  buffer: Buffer.from([5, 0, 0, 0, 0x0a, ...ascii('0120300101'), 0, ...formulas.flatMap((f) => [...ascii(f), 0x00])]),
});

async function compare(page, file) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#btnCompare')]);
  assert.deepEqual(await chooser.element().evaluate((input) => [input.id, input.accept]), ['fileCmp', '.cfg']);
  const drawn = page.evaluate(() => new Promise((resolve) => {
    new MutationObserver((_, o) => { o.disconnect(); resolve(); }).observe($('verifyOut'), { childList: true });
  }));
  await chooser.setFiles(file);
  await drawn;
  assert.equal(await page.evaluate(() => $('fileCmp').value), '', 'the chooser is cleared for the next file');
  return verifyOut(page);
}

const countsLine = (v) => v.text.split(/(?=Добавить недостающие)|(?=Только у нас)/)[0];

test('the comparison counts, lists our own first 80, and imports the panel\'s missing formulas in one step', async () => {
  const ours = Array.from({ length: 100 }, (_, i) => `01203${String(i).padStart(3, '0')}010100=01203999050100`);
  const { page, errors } = await startWith(browser, { formulas: [A, A, ...ours, C] });
  const v = await compare(page, panelFile(A, B, C, D, A));
  assert.equal(countsLine(v), 'Совпадает: 3 · только у нас: 100 · только в панели: 2');
  assert.ok(v.html.startsWith('<div><b>Совпадает:</b> 3 · <b>только у нас:</b> 100 · <b>только в панели:</b> 2</div>'));
  assert.deepEqual(v.buttons, ['cmpImport ghost small Добавить недостающие из панели (2)']);
  assert.equal(await page.textContent('#verifyOut .cmp-head'), 'Только у нас (нет в панели):');
  assert.deepEqual(v.ours, ours.slice(0, 80), 'the first 80, with nothing said of the rest');

  const before = await stateOf(page);
  assert.equal(await toastOf(page, () => page.click('#cmpImport')), 'Добавлено формул: 2');
  const added = await stateOf(page);
  assert.deepEqual([added.formulas, added.steps], [[...before.formulas, B, D], before.steps + 1]);
  assert.deepEqual(await verifyOut(page), v, 'the area is not redrawn');
  assert.equal(await toastOf(page, () => page.click('#cmpImport')), 'Добавлено формул: 0 · дублей 2');
  await page.click('#btnUndo');
  await page.click('#btnUndo');
  assert.deepEqual((await stateOf(page)).formulas, before.formulas, 'each press was one undo step');

  // Another view replaces the area, button and all.
  await page.click('#btnSchema');
  assert.deepEqual((await verifyOut(page)).buttons, []);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a panel\'s file without formulas compares as no error; one with neither devices nor formulas, or unreadable, is told', async () => {
  const { page, errors } = await startWith(browser, { formulas: [A, C] });
  const random = Buffer.alloc(65536);
  let s = 1025;
  for (let i = 0; i < random.length; i++) random[i] = (s = (s * 1103515245 + 12345) >>> 0) >>> 24;
  const cut = panelFile(C).buffer;
  const cases = [
    ['cut inside its formula', cut.subarray(0, cut.length - 3)],
    ['a device entry alone', panelFile().buffer],
  ];
  for (const [what, buffer] of cases) {
    const v = await compare(page, { name: 'FLASH.cfg', mimeType: 'application/octet-stream', buffer });
    assert.equal(countsLine(v), 'Совпадает: 0 · только у нас: 2 · только в панели: 0', what);
    assert.deepEqual([v.buttons, v.ours], [[], [A, C]], what);
  }
  const steps = (await stateOf(page)).steps;

  // A file in which neither a device nor a formula is found is no panel's.
  const refused = [
    ['empty', Buffer.alloc(0)],
    ['random bytes', random],
    ['a picture', Buffer.from('89504e470d0a1a0a0000000d4948445200000001000000010806000000', 'hex')],
    ['a text file', Buffer.from(`Не тот файл\n${A.slice(0, 20)}\n0120300101`)],
  ];
  // What core answers for a file's bytes (null: a file not read), never empty.
  const refusalOf = async (bytes) => {
    const said = await page.evaluate((b) => core.compareCfg(b && new Uint8Array(b)).toast, bytes);
    assert.ok(said);
    return said;
  };
  const refusals = new Set();
  for (const [what, buffer] of refused) {
    const shown = await verifyOut(page);
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#btnCompare')]);
    assert.equal(await toastOf(page, async () => {
      await chooser.setFiles({ name: 'FLASH.cfg', mimeType: 'application/octet-stream', buffer });
      await page.waitForFunction(() => document.getElementById('toast')?.textContent);
    }), await refusalOf([...buffer]), what);
    refusals.add(await refusalOf([...buffer]));
    assert.deepEqual(await verifyOut(page), shown, `${what}: the area keeps what it showed`);
  }
  assert.equal((await stateOf(page)).steps, steps);

  // The web view fails to read the file: a notice, and the area as it was.
  const shown = await verifyOut(page);
  await page.evaluate(() => { File.prototype.arrayBuffer = () => Promise.reject(new DOMException('gone', 'NotReadableError')); });
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#btnCompare')]);
  assert.equal(await toastOf(page, async () => {
    await chooser.setFiles(panelFile(A));
    await page.waitForFunction(() => document.getElementById('toast')?.textContent);
  }), await refusalOf(null));
  assert.equal(refusals.size, 1, 'every file that is no panel\'s is told so alike');
  assert.ok(!refusals.has(await refusalOf(null)), 'and not as a file not read');
  assert.deepEqual(await verifyOut(page), shown);
  assert.deepEqual([(await stateOf(page)).formulas, (await stateOf(page)).steps], [[A, C], steps], 'nothing changed');

  // An empty list: the panel's formulas are all only in the panel.
  await page.evaluate(() => { delete File.prototype.arrayBuffer; });
  page.once('dialog', (d) => d.accept());
  await page.click('#btnClearList');
  const v = await compare(page, panelFile(A, B));
  assert.equal(countsLine(v), 'Совпадает: 0 · только у нас: 0 · только в панели: 2');
  assert.deepEqual(errors, []);
  await page.close();
});

// Malformed formulas are told as such in every view of the card, never as
// what a lenient reading makes of part of them.
test('malformed formulas in the schema, the matrix, the comparison and the report', async () => {
  const formulas = [C, ...MALFORMED_TEXTS, WELL_FORMED_X];
  const { page, errors } = await startWith(browser, { devices: LIBRARY, formulas });
  const c = 'дымовой зона 04 адр 001 → Модуль';
  const x = 'Дым <b>1</b> & Co И тепловой зона 03 адр 002 → оповещатель зона 03 адр 003 +30с';
  await page.click('#btnSchema');
  let v = await verifyOut(page);
  assert.deepEqual(v.items, [c, ...MALFORMED_TEXTS.map((f) => `${f} — ${MARK}`), x]);

  await page.click('#btnZoneMx');
  v = await verifyOut(page);
  const m = await page.evaluate(() => core.zoneLinkMatrix());
  assert.ok(m.corner && m.mark && m.malformedNote, JSON.stringify(m));
  assert.deepEqual(v.table, [[m.corner, '03', '04'], ['03', m.mark, ''], ['04', '', m.mark]]);
  assert.deepEqual(v.notes, [m.malformedNote]);

  v = await compare(page, panelFile(C));
  assert.equal(countsLine(v), `Совпадает: 1 · только у нас: ${MALFORMED_TEXTS.length + 1} · только в панели: 0`);
  assert.deepEqual(v.ours, [...MALFORMED_TEXTS.map((f) => f + MARK), WELL_FORMED_X]);
  assert.deepEqual(v.oursMarked, [...MALFORMED_TEXTS.map(() => ['bad', MARK]), ['', null]]);

  // The report is built as the page is about to print.
  await page.evaluate(() => { window.print = () => dispatchEvent(new Event('beforeprint')); });
  await page.click('#btnReport');
  const report = await page.evaluate(() => [...document.querySelectorAll('#printArea ol > li')]
    .map((li) => [li.querySelector('code').textContent, li.lastChild.textContent]));
  assert.deepEqual(report, [[C, c], ...MALFORMED_TEXTS.map((f) => [f, MARK]), [WELL_FORMED_X, x]]);
  assert.deepEqual(errors, []);
  await page.close();
});

// Presses the report button with the web view's printing counted instead of
// run (headless Chromium would hold the page in its print preview; the real
// window's print dialog is the shell's test), then prints the page as
// Chromium prints it: the PDF and its text. The screen must be as it was:
// the page's DOM outside the print area, its root's attributes and its
// title are the same after the press as before.
async function printedReport(page, name) {
  await page.evaluate(() => {
    window.__printed = 0;
    window.print = () => { window.__printed++; };
  });
  const screen = () => page.evaluate(() => {
    const body = document.body.cloneNode(true);
    body.querySelector('#printArea')?.remove();
    const root = [...document.documentElement.attributes].map((a) => `${a.name}=${a.value}`).join(' ');
    return { root, title: document.title, body: body.outerHTML };
  });
  const screenBefore = await screen();
  await page.click('#btnReport');
  assert.equal(await page.evaluate(() => window.__printed), 1, 'printing started once');
  assert.equal(await page.evaluate(() => getComputedStyle($('printArea')).display), 'none');
  assert.deepEqual(await screen(), screenBefore, 'on screen nothing changed');
  const file = path.join(dir, `${name}.pdf`);
  await page.pdf({ path: file, format: 'A4' });
  return { file, text: execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' }) };
}

// Lines of the PDF's text with runs of blanks made one.
const lines = (text) => text.split('\n').map((l) => l.trim().replace(/\s+/g, ' ')).filter(Boolean);

// The day the report is printed, as the page writes it.
const today = (page) => page.evaluate(() => new Date().toLocaleDateString('ru-RU'));

// The report's title and headings as core gives them for the site the page
// holds (never empty: a heading missing from the paper would match one).
async function reportHeads(page) {
  const r = await page.evaluate(() => core.objectReport());
  assert.ok(r.title && r.devicesHeading && r.formulasHeading, JSON.stringify(r));
  return r;
}

const SCREEN_TEXTS = ['Vostrel', 'Мастер формул', 'Список формул', 'Проверка и отчёт', 'Триггеры', 'Как это работает',
  'Добавить вручную', 'Копировать'];

test('the report of an empty site prints its title and both headings with 0, and nothing of the screen', async () => {
  const { page, errors } = await startWith(browser);
  const { text } = await printedReport(page, 'report-empty');
  const r = await reportHeads(page);
  assert.deepEqual(lines(text), [r.title, `Объект: Без названия · напечатано ${await today(page)}`,
    r.devicesHeading, r.formulasHeading, 'стр. 1 из 1']);
  assert.deepEqual(await page.evaluate(() => [...$('printArea').children].map((e) => e.tagName)), ['H1', 'P', 'H2', 'H2']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the report of a site prints every device and formula as plain text, and nothing of the screen', async () => {
  const devices = [...LIBRARY, device('d6', 'Зона <04> целиком', '04', '*', '05')];
  const formulas = [A, B, 'a<b>&amp;=', A];
  const { page, errors } = await startWith(browser, { devices, formulas });
  await page.click('#btnSchema');
  const { text } = await printedReport(page, 'report-site');
  const got = lines(text);
  const r = await reportHeads(page);
  assert.deepEqual(got.slice(0, 10), [
    r.title, `Объект: Без названия · напечатано ${await today(page)}`, r.devicesHeading, '# Имя Код Зона Тип',
    '1 Дым <b>1</b> & Co 0120300101 03 дымовой', '2 ИПР 1 0120300203 03 ИПР', '3 Опов 1 0120301005 03 оповещатель',
    '4 Модуль 0120401109 04 модуль (выход)', '5 Датчик 08 0120401208 04 08', '6 Зона <04> целиком 01204***05 04 оповещатель',
  ]);
  const a = 'Дым <b>1</b> & Co ИЛИ ИПР 1 → Опов 1 ИЛИ Модуль';
  // Long formula lines may wrap; the formula items are read as one text.
  const rest = got.slice(10).join(' ');
  assert.equal(rest, `${r.formulasHeading} 1. ${A} ${a} 2. ${B} дымовой зона ∗∗ адр ∗∗∗ → оповещатель зона 05 адр ∗∗∗ +30с `
    + `3. a<b>&amp;= неверная запись формулы 4. ${A} ${a} стр. 1 из 1`);
  for (const t of SCREEN_TEXTS) assert.ok(!text.includes(t), `the screen's "${t}" is not printed`);
  assert.equal(await page.evaluate(() => document.querySelectorAll('#printArea b').length), 0, 'names as plain text');

  // Black on white paper in either theme, also where backgrounds are printed.
  for (const theme of ['light', 'dark']) {
    await page.evaluate((t) => document.documentElement.setAttribute('data-theme', t), theme);
    await page.emulateMedia({ media: 'print' });
    const colours = await page.evaluate(() => {
      const css = (sel, prop) => getComputedStyle(document.querySelector(sel))[prop];
      return [css('body', 'backgroundColor'), css('#printArea', 'color'), css('#printArea code', 'backgroundColor'),
        css('#printArea code', 'color'), css('#printArea td', 'color')];
    });
    assert.deepEqual(colours, ['rgb(255, 255, 255)', 'rgb(0, 0, 0)', 'rgb(238, 240, 246)', 'rgb(0, 0, 0)', 'rgb(0, 0, 0)'], theme);
    await page.emulateMedia({ media: 'screen' });
  }

  // Printing writes the report of the moment, whatever started it: a
  // formula deleted since is gone from the next print.
  await page.emulateMedia({ media: null });
  await page.click('#list > li:nth-child(1) [data-act="del"]');
  const file = path.join(dir, 'report-later.pdf');
  await page.pdf({ path: file, format: 'A4' });
  const later = lines(execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' })).join(' ');
  const heading = (await reportHeads(page)).formulasHeading;
  assert.notEqual(heading, r.formulasHeading, 'one formula fewer');
  assert.ok(later.includes(`${heading} 1. ${B} `), later);
  assert.deepEqual(errors, []);
  await page.close();
});

test('wide results: the matrix keeps its first row and column in view, the schema shows its numbers whole, the action list its longest choice', async () => {
  // 60 zones, each linked to the next: a matrix far wider and taller than its box.
  const zone = (z) => String(z).padStart(2, '0');
  const formulas = Array.from({ length: 60 }, (_, i) => `012${zone(i + 10)}001010100=012${zone(i + 11)}002050100`);
  const { page, errors } = await startWith(browser, { devices: LIBRARY, formulas });
  await page.click('#btnZoneMx');
  // A cell of the table's inside and the headers of its row and column,
  // found by their zones: a matrix this large draws the rows and columns in
  // view, so a cell's place among the drawn ones follows the scrolling.
  const edges = () => page.evaluate(() => {
    const box = document.getElementById('verifyOut').getBoundingClientRect();
    const table = document.querySelector('#verifyOut table.mx');
    const col = [...table.rows[0].cells].findIndex((c) => c.textContent === '35');
    const row = [...table.rows].find((r) => r.cells[0].textContent === '35');
    const corner = table.rows[0].cells[0].getBoundingClientRect();
    const head = table.rows[0].cells[col].getBoundingClientRect();
    const side = row.cells[0].getBoundingClientRect();
    const inner = row.cells[col].getBoundingClientRect();
    const at = (v) => Math.round(v);
    return { corner: [at(corner.left - box.left), at(corner.top - box.top)], headTop: at(head.top - box.top),
      sideLeft: at(side.left - box.left), inner: [inner.left - box.left, inner.top - box.top] };
  });
  await scrollBox(page, 'verifyOut');
  const before = await edges();
  await scrollBox(page, 'verifyOut', { top: 500, left: 600 });
  const after = await edges();
  assert.ok(await page.evaluate(() => {
    const out = document.getElementById('verifyOut');
    return out.scrollLeft > 0 && out.scrollTop > 0;
  }), 'the matrix scrolls in its box');
  // The cells scrolled past; the corner, the first row and the first
  // column stay at the box's edges.
  assert.ok(after.inner[0] < before.inner[0] - 500 && after.inner[1] < before.inner[1] - 400, JSON.stringify([before, after]));
  assert.deepEqual([after.corner, after.headTop, after.sideLeft], [[0, 0], 0, 0], JSON.stringify(after));

  // The schema of thousands: every number has room left of its item.
  const many = Array.from({ length: 5000 }, (_, i) => `01203${String(i % 1000).padStart(3, '0')}010100=01203999050100`);
  const big = await startWith(browser, { formulas: many });
  await big.page.click('#btnSchema');
  const room = await big.page.evaluate(() => {
    const ol = document.querySelector('#verifyOut ol.schema');
    const probe = document.createElement('span');
    probe.textContent = '5000.';
    probe.style.font = getComputedStyle(ol.lastElementChild).font;
    document.body.append(probe);
    const need = probe.getBoundingClientRect().width;
    probe.remove();
    return [parseFloat(getComputedStyle(ol).paddingLeft), need];
  });
  assert.ok(room[0] >= room[1], `numbers need ${room[1]}px, the list leaves ${room[0]}px`);

  // "00 деактивировать" shown whole in the action list.
  await page.selectOption('#actions select.zz', '00');
  const fits = await page.evaluate(() => {
    const select = document.querySelector('#actions select.zz');
    const probe = document.createElement('span');
    probe.textContent = select.selectedOptions[0].textContent;
    probe.style.font = getComputedStyle(select).font;
    document.body.append(probe);
    const text = probe.getBoundingClientRect().width;
    probe.remove();
    const css = getComputedStyle(select);
    return [select.clientWidth - parseFloat(css.paddingLeft) - parseFloat(css.paddingRight), text];
  });
  assert.ok(fits[0] >= fits[1], `the list leaves ${fits[0]}px for ${fits[1]}px of text`);
  assert.deepEqual(errors, []);
  await page.close();
  await big.page.close();
});

// A site's size: the schema's 5,000 items and the matrix's 99 × 99 cells are
// drawn where the area shows them; what scrolling brings into view is drawn
// in the next frame, and reads as the whole would.
const siteDevices = makeDevices(2000, 99);
const siteFormulas = makeFormulas(5000, siteDevices, 1025);

test('a site\'s schema draws the items in view of the area, and scrolling brings the rest', async () => {
  const { page, errors } = await startWith(browser, { devices: siteDevices, formulas: siteFormulas });
  const reading = (i) => page.evaluate((at) => core.formulaItems(at, at + 1).readings[0], i);
  const schemaItems = () => page.evaluate(() => [...document.querySelectorAll('#verifyOut ol.schema > li')]
    .map((li) => [li.value, li.textContent]));

  await page.click('#btnSchema');
  await scrollBox(page, 'verifyOut');
  let items = await schemaItems();
  assert.ok(items.length > 10 && items.length < 300, `${items.length} items drawn`);
  assert.deepEqual(items[0], [1, await reading(0)]);
  assert.ok(await page.evaluate(() => $('verifyOut').scrollHeight > 5000 * 15), 'the area scrolls over every item');
  for (const top of [60000, 'end']) {
    await scrollBox(page, 'verifyOut', { top });
    const shown = await seen(page, 'verifyOut');
    assert.deepEqual(shown.filter((s) => s.what !== 'LI'), [], `${top}: every point of the area shows an item`);
    items = await schemaItems();
    assert.ok(items.length < 300, `${top}: ${items.length} items drawn`);
    // Each item drawn bears its number and that formula's reading.
    const [n, text] = items[Math.floor(items.length / 2)];
    assert.equal(text, await reading(n - 1), `${top}: item ${n}`);
  }
  assert.deepEqual(items.at(-1), [5000, await reading(4999)]);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a site\'s link matrix draws the cells in view of the area and keeps its first row and column in view', async () => {
  const { page, errors } = await startWith(browser, { devices: siteDevices, formulas: siteFormulas });
  await page.click('#btnZoneMx');
  const m = await page.evaluate(() => core.zoneLinkMatrix());
  assert.equal(m.zones.length, 99);
  const linked = (row, col) => m.linked[m.zones.indexOf(row)].includes(m.zones.indexOf(col));
  for (const [top, left] of [[0, 0], [1000, 700], ['end', 'end']]) {
    await scrollBox(page, 'verifyOut', { top, left });
    const edges = await matrixEdges(page, 'verifyOut');
    // The area stays where it was scrolled to as the cells come in.
    if (top !== 'end') assert.equal(await page.evaluate(() => document.getElementById('verifyOut').scrollTop), top, `${top}/${left}: the area moved`);
    // What is on screen and half a view around it: about four views' worth.
    assert.ok(edges.cells > 100 && edges.cells < 3000, `${top}/${left}: ${edges.cells} cells of 9,801 drawn`);
    if (top !== 0) {
      assert.deepEqual([edges.corner, edges.headTops, edges.sideLefts], [[0, 0], [0], [0]],
        `${top}/${left}: the corner, the first row and the first column stay at the area's edges`);
    }
    for (const s of await seen(page, 'verifyOut')) {
      assert.equal(s.what, 'TD', `${top}/${left}: a cell at every point`);
      assert.equal(s.text, linked(s.row, s.col) ? '●' : '', `${top}/${left}: ${s.row} → ${s.col}`);
    }
  }
  const last = (await seen(page, 'verifyOut')).at(-1);
  assert.deepEqual([last.row, last.col], [m.zones.at(-1), m.zones.at(-1)], 'the end shows the last row and column');
  assert.deepEqual(errors, []);
  await page.close();
});
