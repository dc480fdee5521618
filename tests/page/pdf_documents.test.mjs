// The PDF documents as the page makes them: the report, the test sheet and
// the cause-and-effect matrix, each downloaded and read back with poppler's
// pdfinfo (page size, pages, title) and pdftotext -layout (every page's
// head and foot, the heading rows on continuation pages, the summary, the
// signatures, Cyrillic extractable).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { openBrowser } from './browser.mjs';
import { startWith, device } from './helpers.mjs';

let browser;
let dir;
before(async () => {
  browser = await openBrowser();
  dir = mkdtempSync(path.join(tmpdir(), 'vostrel-pdf-'));
});
after(async () => { await browser?.close(); });

// Saves the PDF that `button` makes; gives its suggested name, pdfinfo's
// fields and the text of each page.
async function pdfOf(page, button) {
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 60000 }), page.click(button)]);
  const file = path.join(dir, `${Date.now()}-${Math.random().toString(36).slice(2)}.pdf`);
  await download.saveAs(file);
  const info = Object.fromEntries(execFileSync('pdfinfo', [file], { encoding: 'utf8' }).split('\n')
    .map((line) => line.match(/^([^:]+):\s*(.*)$/)).filter(Boolean).map((m) => [m[1], m[2]]));
  const text = execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', file, '-'], { encoding: 'utf8', maxBuffer: 1 << 28 });
  const pages = text.split('\f').slice(0, -1);
  return { name: download.suggestedFilename(), info, pages, file };
}

// Every page has the site, the title and the revision at its head and
// "стр. n из N" at its foot.
function assertFramed(pages, { site, title }) {
  const lines = (p) => p.split('\n').map((l) => l.trim()).filter(Boolean);
  pages.forEach((p, i) => {
    const [head] = lines(p);
    assert.ok(head.startsWith(site), `page ${i + 1} heads with the site: ${head}`);
    assert.ok(head.includes(title), `page ${i + 1} names the document: ${head}`);
    assert.match(head, /Редакция \d+ от \d\d\.\d\d\.\d{4}$/, `page ${i + 1} names the revision: ${head}`);
    assert.ok(!p.includes('• '), 'never the unsaved mark');
    assert.match(lines(p).at(-1), new RegExp(`стр\\. ${i + 1} из ${pages.length}$`), `page ${i + 1}'s foot`);
  });
}

const LIBRARY = [device('d1', 'Дым 1', '03', '001', '01'), device('d2', 'ИПР 1', '03', '002', '03'),
  device('d3', 'Сирена <3> & Co', '03', '010', '05'), device('d4', 'Табло', '04', '011', '06')];
const F1 = '01203001010100=01203010050100';
const F2 = '01203001010100x01203002030100=0120301005011E';

test('the report: A4, framed on every page, the summary first, the device table\'s heading on its continuation pages', async () => {
  const devices = [];
  for (let i = 0; i < 1100; i++) devices.push(device(`x${i}`, `Датчик коридора ${i + 1}`, '05', String(i % 250).padStart(3, '0'), '01', { shs: String(1 + Math.floor(i / 250)) }));
  const { page, errors } = await startWith(browser, { devices: [...LIBRARY, ...devices], formulas: [F1, F2, 'a<b>='] });
  await page.fill('#siteName', 'Школа №5');
  await page.evaluate(() => document.getElementById('siteName').dispatchEvent(new Event('input', { bubbles: true })));
  const { name, info, pages } = await pdfOf(page, '#btnPdfReport');
  assert.equal(name, 'Школа №5 — отчёт.pdf');
  assert.match(info['Page size'], /595\.2\d x 841\.8\d pts \(A4\)/);
  assert.equal(Number(info.Pages), pages.length);
  assert.ok(pages.length > 20, `${pages.length} pages`);
  assert.equal(info.Title, 'Отчёт по объекту — Dahua АПС — Школа №5');
  assertFramed(pages, { site: 'Школа №5', title: 'Отчёт по объекту' });
  const first = pages[0];
  for (const line of ['Сводка', 'Устройства по панелям и шлейфам', 'Формулы по панелям', 'Неверных формул: 1']) assert.ok(first.includes(line), line);
  assert.match(first, /01\s+1\s+250/, 'panel 01, loop 1: 250 devices');
  assert.match(first, /01\s+2\s+254/, 'panel 01, loop 2: the library\'s four and 250');
  assert.match(first, /01\s+5\s+100/, 'panel 01, loop 5: the last hundred');
  assert.match(first, /Проверка проекта: Замечаний: \d+/);
  // Every page of the device table but the first carries its heading rows.
  const rowsOn = pages.map((p) => /^\s*\d+\s+Датчик коридора \d+\s+01\d{8}\s/m.test(p));
  const continued = pages.filter((p, i) => rowsOn[i] && rowsOn[i - 1]);
  assert.ok(continued.length > 10, `${continued.length} continuation pages`);
  for (const p of continued) {
    assert.ok(p.includes('Устройства (1104)'), 'the table\'s title');
    assert.match(p, /#\s+Имя\s+Код\s+Зона\s+Тип/, 'its columns');
  }
  // A four-digit number never wraps, and no row is split: each device's
  // name and code stand on one line.
  assert.match(pages.join('\n'), /1061\s+Датчик коридора 1057\s+0150505601\s+05\s+дымовой/);
  const last = pages.at(-1);
  assert.ok(last.includes('Формулы связей (3)') && last.includes('Дым 1'), 'the formulas in words, Cyrillic extracted');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the test sheet: A4, every page signed "Проверил", the signature block whole on the last page', async () => {
  const formulas = [];
  // Sixty causes of five effects each: a sheet of several pages.
  for (let i = 0; i < 60; i++) {
    const cause = `0120${String(3 + (i % 2)).padStart(1, '0')}${String(100 + i).padStart(3, '0')}010100`;
    formulas.push(`${cause}=${[0, 1, 2, 3, 4].map((k) => `01203${String(200 + k).padStart(3, '0')}05010A`).join('+')}`);
  }
  // And one cause of ninety effects: a table that goes on over a page.
  const many = `0120300101${'0100'}=${Array.from({ length: 90 }, (_, k) => `01206${String(k).padStart(3, '0')}050100`).join('+')}`;
  const { page, errors } = await startWith(browser, { devices: LIBRARY, formulas: [F1, F2, ...formulas, many, 'a<b>='] });
  const { name, info, pages } = await pdfOf(page, '#btnPdfTests');
  assert.equal(name, 'Без названия — лист проверки.pdf');
  assert.match(info['Page size'], /\(A4\)/);
  assert.ok(pages.length >= 3, `${pages.length} pages`);
  assertFramed(pages, { site: 'Без названия', title: 'Лист проверки' });
  for (const [i, p] of pages.entries()) assert.match(p, /Проверил: _+/, `page ${i + 1} has the inspector's line`);
  // The table that goes on over a page break repeats its heading rows there.
  const goesOn = pages.filter((p) => p.includes('01206089'));
  assert.equal(goesOn.length, 1);
  assert.ok(!goesOn[0].includes('01206000'), 'the last effect is on a page after the first');
  // (It is F1's table too: the same cause.)
  assert.match(goesOn[0], /Формулы 1, 63\s+Причина: Дым 1 \(0120300101\)\s+Следствие\s+Код\s+Действие\s+Задержка/);
  const last = pages.at(-1);
  // (The second signer's title wraps in its column.)
  for (const who of ['Наладчик', 'Представитель', 'заказчика', 'Надзор']) {
    assert.ok(last.includes(who), who);
    assert.ok(!pages.slice(0, -1).some((p) => p.includes(who)), `${who} on the last page only`);
  }
  assert.equal(last.match(/фамилия, инициалы/g)?.length, 3, 'a name line for each');
  assert.equal(last.match(/подпись/g)?.length, 3);
  assert.equal(last.match(/дата/g)?.length, 3);
  assert.ok(pages.join('').includes('Неверных формул не учтено: 1'));
  assert.deepEqual(errors, []);
  await page.close();
});

test('the C&E matrix: A3 landscape, 300 effects split over pages by columns, the causes and the effects\' heading on each', async () => {
  // One cause per zone for ten zones, each switching on thirty outputs of
  // its own: 10 rows by 300 columns.
  const formulas = [];
  for (let z = 0; z < 10; z++) {
    const cause = `012${String(10 + z)}001010100`;
    formulas.push(`${cause}=${Array.from({ length: 30 }, (_, k) => `012${String(10 + z)}${String(100 + k).padStart(3, '0')}050100`).join('+')}`);
  }
  const { page, errors } = await startWith(browser, { devices: LIBRARY, formulas });
  const matrix = await page.evaluate(() => core.ceMatrix());
  assert.equal(matrix.effects.length, 300);
  const { name, info, pages } = await pdfOf(page, '#btnPdfCe');
  assert.equal(name, 'Без названия — матрица.pdf');
  assert.match(info['Page size'], /1190\.5\d x 841\.8\d pts \(A3\)/);
  assert.ok(pages.length > 10, `${pages.length} pages`);
  assertFramed(pages, { site: 'Без названия', title: 'Матрица причин и следствий' });
  // Every page names its columns' part, the corner and every cause.
  const parts = pages.map((p) => p.match(/Следствия (\d+)–(\d+) из 300/)?.slice(1).map(Number));
  assert.ok(parts.every(Boolean), 'every page names its part');
  assert.equal(parts[0][0], 1);
  assert.equal(parts.at(-1)[1], 300);
  parts.slice(1).forEach((p, i) => assert.equal(p[0], parts[i][1] + 1, 'the parts follow on'));
  // Every page: the corner, and the causes (name and code) that act on its
  // effects, those alone.
  const causeOf = new Map(matrix.cells.map(([r, c]) => [c, r]));
  pages.forEach((p, i) => {
    assert.ok(p.includes(matrix.corner.split(' ')[0]), 'the corner');
    const [first, last] = parts[i];
    const acting = new Set(Array.from({ length: last - first + 1 }, (_, k) => causeOf.get(first - 1 + k)));
    matrix.causes.forEach((cause, r) => {
      assert.equal(p.includes(cause.code), acting.has(r), `page ${i + 1}, cause ${cause.code}`);
      if (acting.has(r)) assert.match(p, new RegExp(`${cause.name}\\s+${cause.code}`));
    });
  });
  // Each effect's code heads its column on one page only.
  for (const effect of matrix.effects) assert.equal(pages.filter((p) => p.includes(effect.code)).length, 1, effect.code);
  assert.deepEqual(errors, []);
  await page.close();
});

test('making a PDF: its progress told in a worker, a writer that cannot be loaded told, and the next press loads it', async () => {
  const { page, errors } = await startWith(browser, { devices: LIBRARY, formulas: [F1, F2] });
  const workers = [];
  page.on('worker', (w) => workers.push(w));
  await page.evaluate(() => {
    window.toldProgress = [];
    new MutationObserver(() => window.toldProgress.push(document.getElementById('toast').textContent))
      .observe(document.body, { subtree: true, childList: true, characterData: true });
  });
  // The writer is looked for beside the page: a page whose base points
  // nowhere does not find it.
  await page.evaluate(() => {
    const base = document.createElement('base');
    base.href = 'http://127.0.0.1:9/';
    base.id = 'nowhere';
    document.head.prepend(base);
  });
  await page.click('#btnPdfReport');
  await page.waitForFunction(() => document.getElementById('noticeCount').textContent === '1');
  await page.click('#btnNotices');
  assert.match(await page.textContent('#noticeList'), /Не удалось составить PDF: Error: не загружен модуль записи pdf-writer\.js/);
  await page.click('#btnNotices');
  assert.equal(await page.isDisabled('#btnPdfReport'), false, 'the button is free again');
  await page.evaluate(() => document.getElementById('nowhere').remove());
  const { pages } = await pdfOf(page, '#btnPdfReport');
  assert.equal(pages.length, 1);
  assert.ok(workers.length >= 1, 'made in a worker');
  const told = await page.evaluate(() => window.toldProgress.filter((t) => t.startsWith('Составляется PDF…')));
  const percents = told.map((t) => Number(t.match(/(\d+)%$/)[1]));
  assert.ok(percents.length >= 3 && percents.at(-1) === 100, told.join(' | '));
  assert.deepEqual([...percents].sort((a, b) => a - b), percents, 'never backwards');
  assert.ok(errors.every((e) => /pdf-writer\.js|ERR_CONNECTION_REFUSED|Failed to load/.test(e)), errors.join('\n'));
  await page.close();
});

test('an empty site still gives each document its page, framed, saying it is empty', async () => {
  const { page, errors } = await startWith(browser, {});
  const texts = await page.evaluate(() => ({ sheet: core.testSheet().empty, matrix: core.ceMatrix().empty }));
  const report = await pdfOf(page, '#btnPdfReport');
  assert.equal(report.pages.length, 1);
  assertFramed(report.pages, { site: 'Без названия', title: 'Отчёт по объекту' });
  for (const line of ['Устройства (0)', 'Формулы связей (0)', 'Неверных формул: 0', 'Проверка проекта: ✔ Замечаний нет']) {
    assert.ok(report.pages[0].includes(line), line);
  }
  for (const [button, title, empty] of [['#btnPdfTests', 'Лист проверки', texts.sheet], ['#btnPdfCe', 'Матрица причин и следствий', texts.matrix]]) {
    const { pages } = await pdfOf(page, button);
    assert.equal(pages.length, 1, title);
    assertFramed(pages, { site: 'Без названия', title });
    assert.ok(empty && pages[0].includes(empty), empty);
  }
  assert.deepEqual(errors, []);
  await page.close();
});
