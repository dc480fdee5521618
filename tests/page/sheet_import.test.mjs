// A device schedule imported from a spreadsheet: a workbook another program
// wrote (openpyxl), CSV files as LibreOffice and a Russian Excel save them,
// the preview's counts and statuses, "Добавить" as one undo step, "Отмена",
// the files refused, and the library's own export read back.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser } from './browser.mjs';
import { startWith, device, stateOf, toastText, clearToast, answerNext } from './helpers.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
let browser;
let dir;
before(async () => {
  browser = await openBrowser();
  dir = mkdtempSync(path.join(tmpdir(), 'vostrel-sheet-'));
});
after(async () => { await browser?.close(); });

// A workbook written by openpyxl (Debian's python3 has it).
function workbook(name, sheets) {
  const file = path.join(dir, name);
  execFileSync('/usr/bin/python3', [path.join(HERE, 'sheet_import_book.py'), file], { input: JSON.stringify(sheets) });
  return { name, mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', buffer: readFileSync(file) };
}

// Text in windows-1251, byte by byte: ASCII, А-я, Ё and ё.
function cp1251(text) {
  return Buffer.from([...text].map((ch) => {
    const c = ch.codePointAt(0);
    if (c < 0x80) return c;
    if (c >= 0x410 && c <= 0x44f) return c - 0x410 + 0xc0;
    if (c === 0x401) return 0xa8;
    if (c === 0x451) return 0xb8;
    throw new Error(`no windows-1251 byte for ${ch}`);
  }));
}
const csv = (name, buffer) => ({ name, mimeType: 'text/csv', buffer });

// What the preview shows: its counts, its button, and each row drawn.
const previewOf = (page) => page.evaluate(() => ({
  hidden: $('sheetPreview').hidden,
  counts: $('sheetCounts').textContent,
  apply: [$('btnSheetApply').textContent, $('btnSheetApply').disabled],
  rows: [...$('sheetRows').children].map((li) => [li.className, ...[...li.children].map((s) => s.textContent)]),
}));

async function choose(page, file) {
  await page.setInputFiles('#fileSheet', file);
  await page.waitForFunction(() => $('sheetPreview').dataset.state === 'shown', null, { timeout: 60000 });
  assert.equal(await page.evaluate(() => $('fileSheet').value), '', 'the chooser is cleared for the next file');
  return previewOf(page);
}

// A file the import refuses: its message box, and nothing changed.
async function refused(page, file) {
  const before = await stateOf(page);
  const message = answerNext(page, true);
  await page.setInputFiles('#fileSheet', file);
  // A preview shown instead of the message fails the test rather than waits.
  const text = await Promise.race([message, page.waitForSelector('#sheetPreview[data-state="shown"]', { timeout: 60000 })
    .then(() => 'a preview, no message', () => 'no message')]);
  assert.equal(await page.evaluate(() => $('sheetPreview').hidden), true, text);
  assert.deepEqual(await stateOf(page), before, text);
  return text;
}

const IN_LIBRARY = device('d1', 'Был', '03', '009', '01');

test('a workbook from another program: its sheet, headings in another order, numbers, labels and every kind of error', async () => {
  const { page, errors } = await startWith(browser, { devices: [IN_LIBRARY] });
  // What the preview's line says on the way (the reading line first).
  await page.evaluate(() => {
    window.__lines = [];
    new MutationObserver(() => window.__lines.push($('sheetCounts').textContent))
      .observe($('sheetCounts'), { childList: true, characterData: true, subtree: true });
  });
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#btnImportSheet')]);
  assert.deepEqual(await chooser.element().evaluate((input) => [input.id, input.accept]), ['fileSheet', '.xlsx,.csv,.txt']);
  await chooser.setFiles(workbook('график.xlsx', [
    { name: 'Титул', rows: [['Имя', 'ППКП', 'ШС', 'Адрес', 'Тип'], ['Не отсюда', 1, 1, 1, 1]] },
    { name: 'Устройства', rows: [
      ['График адресов, корпус 2'],
      [],
      ['Тип', ' НАИМЕНОВАНИЕ ', 'Адрес', 'Зона', 'Шлейф', 'Панель', 'Примечание'],
      [1, 'Дымовой 1', 1, 3, 2, 1, 'коридор'],
      ['ИПР', 'Кнопка', 2, 3, 2, '01', null],
      ['Оповещатель', 'Сирена', '*', 3, 2, 1, null],
      [],
      [1, 'Повтор', 1, '03', 2, 1, null],
      [1, 'Уже есть', 9, 3, 2, 1, null],
      ['датчик', null, 1000, 'а', 12, 123, null],
      [5, 'Адрес 1a', '1a', 3, 2, 1, null],
      ['  08 ', '  Вход 08 ', 4, 3, 2, 1, null],
    ] },
  ]));
  await page.waitForFunction(() => $('sheetPreview').dataset.state === 'shown', null, { timeout: 60000 });
  assert.deepEqual(await previewOf(page), {
    hidden: false,
    counts: 'Строк: 8 · добавить: 4 · уже в библиотеке: 1 · повторов в файле: 1 · с ошибками: 2',
    apply: ['Добавить (4)', false],
    rows: [
      ['ok', '4', 'Дымовой 1', '0120300101', 'добавить'],
      ['ok', '5', 'Кнопка', '0120300203', 'добавить'],
      ['ok', '6', 'Сирена', '01203***05', 'добавить'],
      ['dup', '8', 'Повтор', '0120300101', 'повтор строки 4'],
      ['dup', '9', 'Уже есть', '0120300901', 'уже в библиотеке'],
      ['bad', '10', '', '', 'имя, ППКП 1–2 цифры, ШС 1 цифра, зона 1–2 цифры, адрес 1–3 цифры или *, тип'],
      ['bad', '11', 'Адрес 1a', '', 'адрес 1–3 цифры или *'],
      ['ok', '12', 'Вход 08', '0120300408', 'добавить'],
    ],
  });
  assert.deepEqual(await page.evaluate(() => window.__lines), ['Чтение таблицы «график.xlsx»…',
    'Строк: 8 · добавить: 4 · уже в библиотеке: 1 · повторов в файле: 1 · с ошибками: 2']);
  // Nothing changes before "Добавить".
  assert.equal((await stateOf(page)).devices.length, 1);

  const before = await stateOf(page);
  await clearToast(page);
  await page.click('#btnSheetApply');
  assert.equal(await toastText(page), 'Импортировано: 4');
  const after = await stateOf(page);
  assert.equal(await page.evaluate(() => $('sheetPreview').hidden), true);
  assert.equal(after.steps, before.steps + 1, 'one undo step');
  assert.deepEqual(after.devices.slice(1), [
    { id: 'd2', name: 'Дымовой 1', ppkp: '01', shs: '2', zone: '03', addr: '001', type: '01' },
    { id: 'd3', name: 'Кнопка', ppkp: '01', shs: '2', zone: '03', addr: '002', type: '03' },
    { id: 'd4', name: 'Сирена', ppkp: '01', shs: '2', zone: '03', addr: '*', type: '05' },
    { id: 'd5', name: 'Вход 08', ppkp: '01', shs: '2', zone: '03', addr: '004', type: '08' },
  ]);
  assert.equal(JSON.parse(after.stored.devices).length, 5, 'the library is stored');
  // The library, the editor's device lists and the wizard's zone line are drawn anew.
  assert.equal(await page.textContent('#devCount'), '5');
  assert.ok((await page.$$eval('#triggers select.dev', (s) => {
    s[0].dispatchEvent(new FocusEvent('focusin', { bubbles: true }));
    return [...s[0].options].map((o) => o.textContent).join('\n');
  })).includes('Кнопка'));
  assert.match(await page.textContent('#zoneInfo'), /03/);

  await page.click('#btnUndo');
  const undone = await stateOf(page);
  assert.deepEqual([undone.devices, undone.seq, undone.steps], [before.devices, before.seq, before.steps]);
  assert.deepEqual(errors, []);
});

test('CSV as a Russian Excel saves it (windows-1251, semicolons) and as LibreOffice saves UTF-8 (commas, quotes)', async () => {
  const { page, errors } = await startWith(browser, { devices: [IN_LIBRARY] });
  const windows = cp1251([
    'Наименование;ППКП;ШС;Зона;Адрес;Тип',
    'Датчик ёлка;1;2;3;1;Дымовой',
    '"Кнопка; выход";1;2;3;2;3',
    ';;;;;',
    'Уже есть;01;2;03;009;01',
    '',
  ].join('\r\n'));
  assert.deepEqual((await choose(page, csv('адреса.csv', windows))).rows, [
    ['ok', '2', 'Датчик ёлка', '0120300101', 'добавить'],
    ['ok', '3', 'Кнопка; выход', '0120300203', 'добавить'],
    ['dup', '5', 'Уже есть', '0120300901', 'уже в библиотеке'],
  ]);

  // Excel's "Text (tab delimited)": windows-1251 and tabs.
  const tabs = cp1251(['Имя\tППКП\tШС\tАдрес\tТип', 'Табуляция\t1\t2\t5\tИПР', ''].join('\r\n'));
  assert.deepEqual((await choose(page, csv('адреса.txt', tabs))).rows, [['ok', '2', 'Табуляция', '0120000503', 'добавить']]);

  // Another file chosen while a preview is open takes its place.
  const utf8 = Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from([
    'Имя,ППКП,ШС,Адрес,Тип',
    '"Датчик, коридор ""А""",1,2,7,ипр',
    '"Две',
    'строки",1,2,8,1',
    '',
  ].join('\n'))]);
  const p = await choose(page, csv('адреса.txt', utf8));
  assert.equal(p.counts, 'Строк: 2 · добавить: 2 · уже в библиотеке: 0 · повторов в файле: 0 · с ошибками: 0');
  assert.deepEqual(p.rows, [
    ['ok', '2', 'Датчик, коридор "А"', '0120000703', 'добавить'],
    ['ok', '3', 'Две\nстроки', '0120000801', 'добавить'],
  ]);

  // Readable in both themes: axe-core finds nothing critical or serious.
  await page.addScriptTag({ path: path.resolve('node_modules/axe-core/axe.min.js') });
  // The colours change over a short transition; judged without it.
  await page.addStyleTag({ content: '* { transition: none !important; }' });
  for (let theme = 0; theme < 2; theme++) {
    const found = await page.evaluate(async () => (await axe.run($('sheetPreview'), { resultTypes: ['violations'] }))
      .violations.filter((v) => v.impact === 'critical' || v.impact === 'serious').map((v) => `${v.id}: ${v.nodes[0].target}`));
    assert.deepEqual(found, []);
    await page.click('#btnTheme');
  }

  // "Отмена" changes nothing.
  const before = await stateOf(page);
  await page.click('#btnSheetCancel');
  assert.equal(await page.evaluate(() => $('sheetPreview').hidden), true);
  assert.deepEqual(await stateOf(page), before);
  assert.deepEqual(errors, []);
});

test('the preview follows the library while it is open, and "Добавить" is off with nothing to add', async () => {
  const { page } = await startWith(browser, { devices: [] });
  const file = csv('один.csv', Buffer.from('Имя;ППКП;ШС;Зона;Адрес;Тип\nОдин;1;2;3;1;1\n'));
  assert.deepEqual((await choose(page, file)).apply, ['Добавить (1)', false]);
  // The same device added by hand meanwhile.
  await page.fill('#fName', 'Рукой');
  await page.fill('#fPpkp', '01');
  await page.fill('#fShs', '2');
  await page.fill('#fZone', '03');
  await page.fill('#fAddr', '001');
  await page.click('#btnAddDev');
  const p = await previewOf(page);
  assert.deepEqual([p.apply, p.rows[0].slice(-1)], [['Добавить (0)', true], ['уже в библиотеке']]);
});

test('files that are no schedule are refused with their reason, and nothing changes', async () => {
  const { page, errors } = await startWith(browser, { devices: [IN_LIBRARY] });
  assert.equal(await refused(page, csv('адреса.csv', Buffer.from('a;b;c\n1;2;3\n'))),
    'В файле не найдена строка заголовков. Нужны столбцы: Имя, ППКП, ШС, Адрес, Тип (и Зона).');
  assert.equal(await refused(page, { name: 'фото.xlsx', mimeType: 'image/png', buffer: Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]) }),
    'Не удалось прочитать таблицу: это не книга Excel (.xlsx) и не текст CSV');
  const book = workbook('книга.xlsx', [{ name: 'Устройства', rows: [['Имя', 'ППКП', 'ШС', 'Адрес', 'Тип'], ['Д', 1, 2, 1, 1]] }]);
  const damaged = { ...book, buffer: book.buffer.subarray(0, 300) };
  assert.match(await refused(page, damaged), /^Не удалось прочитать таблицу: \S+: ./);
  // No file larger than the program reads is read (a sparse file past the limit).
  const large = path.join(dir, 'большой.csv');
  writeFileSync(large, 'Имя;ППКП;ШС;Адрес;Тип\n');
  truncateSync(large, 64 * 2 ** 20 + 1);
  assert.equal(await refused(page, large),
    'Файл «большой.csv» не прочитан: он больше 64 МБ, а программа читает файлы не больше 64 МБ.');
  // A workbook without the heading row.
  assert.equal(await refused(page, workbook('пусто.xlsx', [{ name: 'Лист1', rows: [['Имя', 'Адрес']] }])),
    'В файле не найдена строка заголовков. Нужны столбцы: Имя, ППКП, ШС, Адрес, Тип (и Зона).');
  assert.deepEqual(errors, []);
});

test('the library exported to a workbook ("Экспорт в Excel") and imported into an empty library gives the same devices', async () => {
  const library = [
    device('d1', 'Датчик 1', '03', '001', '01'),
    device('d7', 'Группа', '03', '*', '05'),
    device('d9', 'Модуль «А»', '11', '254', '08', { ppkp: '12', shs: '7' }),
    device('d12', 'Вход', '00', '000', '07', { ppkp: '00', shs: '0' }),
  ];
  const from = await startWith(browser, { devices: library });
  const [download] = await Promise.all([from.page.waitForEvent('download'), from.page.click('#btnExportSheet')]);
  const file = path.join(dir, 'экспорт.xlsx');
  await download.saveAs(file);
  await from.page.close();

  const { page, errors } = await startWith(browser, { devices: [] });
  const p = await choose(page, file);
  assert.equal(p.counts, 'Строк: 4 · добавить: 4 · уже в библиотеке: 0 · повторов в файле: 0 · с ошибками: 0');
  await page.click('#btnSheetApply');
  const back = (await stateOf(page)).devices;
  const members = ({ id, ...rest }) => rest;
  assert.deepEqual(back.map(members), library.map(members));
  assert.deepEqual(back.map((d) => d.id), ['d1', 'd2', 'd3', 'd4'], 'new identifiers');
  assert.deepEqual(errors, []);
});

test('10,000 rows: counted whole, drawn only where seen', async () => {
  const { page, errors } = await startWith(browser, { devices: [] });
  const lines = ['Имя;ППКП;ШС;Зона;Адрес;Тип'];
  for (let i = 0; i < 10000; i++) lines.push(`Датчик ${i + 1};${1 + Math.floor(i / 2000)};${1 + Math.floor(i / 250) % 8};${String(1 + Math.floor(i / 25) % 10).padStart(2, '0')};${1 + i % 250};1`);
  const p = await choose(page, csv('большой.csv', Buffer.from(lines.join('\r\n'))));
  assert.match(p.counts, /^Строк: 10000 · /);
  assert.ok(p.rows.length > 0 && p.rows.length < 1000, `${p.rows.length} rows drawn`);
  // Scrolled to its end, the box draws the last row.
  await page.evaluate(() => { $('sheetBox').scrollTop = $('sheetBox').scrollHeight; });
  await page.waitForFunction(() => [...$('sheetRows').children].some((li) => li.firstChild.textContent === '10001'));
  assert.deepEqual(errors, []);
});

test('a reader that cannot be loaded is told, nothing changes, and the next file loads it', async () => {
  const { page, errors } = await startWith(browser, { devices: [IN_LIBRARY] });
  // The reader is looked for beside the page: a page whose base points
  // nowhere does not find it.
  await page.evaluate(() => {
    const base = document.createElement('base');
    base.href = 'http://127.0.0.1:9/';
    base.id = 'nowhere';
    document.head.prepend(base);
  });
  const file = csv('адреса.csv', Buffer.from('Имя;ППКП;ШС;Адрес;Тип\nД;1;2;1;1\n'));
  assert.equal(await refused(page, file), 'Не удалось прочитать таблицу: Error: не загружен модуль чтения таблиц sheet-reader.js');
  await page.evaluate(() => document.getElementById('nowhere').remove());
  assert.equal((await choose(page, file)).counts, 'Строк: 1 · добавить: 1 · уже в библиотеке: 0 · повторов в файле: 0 · с ошибками: 0');
  assert.ok(errors.every((e) => /sheet-reader\.js|ERR_CONNECTION_REFUSED|Failed to load/.test(e)), errors.join('\n'));
});
