// Hostile files through every reader's own button and file chooser: the
// device list JSON, the FLASH.cfg import, data.db on the write and the read
// road, the comparison with a FLASH.cfg, the site file's chooser, and a
// drop on the page. Each row starts the page on the
// same small site, feeds one file, answers the questions the page asks, and
// then holds the page to three things: the user was told, in Russian, what
// the reader says of such a file; nothing went wrong inside the page (no
// uncaught error, no console error, no element or handler made from the
// file's text); and the two stored lists are byte for byte what they were,
// or, for the few rows whose file is taken, exactly the old text with the new
// records after it. The small files are in tests/hostile; the large ones are
// made here, the databases by SQLite (control_db.py) from the scripts there.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { closeSync, mkdtempSync, openSync, readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser, openPage } from './browser.mjs';
import { DEVICES_KEY, FORMULAS_KEY, ready, device, inlineHandlers, afterFrame } from './helpers.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const CORPUS = path.join(HERE, '..', 'hostile');
const corpus = (name) => path.join(CORPUS, name);

let browser;
let dir;
before(async () => {
  browser = await openBrowser();
  dir = mkdtempSync(path.join(tmpdir(), 'vostrel-hostile-'));
});
after(async () => {
  await browser?.close();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

// ---- the site every row starts from

const F1 = '01203001010100=01203002050100';
const F2 = '01203001010100=01203003050100';
// A formula of the list that is markup: the comparison lists it as ours,
// marked as malformed, and it is never written into a database.
const FM = '<img src=x onerror=window.pwned=20>=';
const MARKED_FM = `${FM}неверная запись формулы`;
const SITE = {
  devices: [device('d1', 'Дым', '03', '001', '01'), device('d2', 'Оповещатель', '03', '002', '05')],
  formulas: [F1, F2, FM],
};
const SEEDED = [JSON.stringify(SITE.devices), JSON.stringify(SITE.formulas)];

// ---- files made at run time

let made = 0;
function fileOf(name, bytes) {
  const file = path.join(dir, `${(made += 1)}-${name}`);
  writeFileSync(file, bytes);
  return file;
}
// A database made by SQLite from the scripts of the corpus, in order.
function makeDb(...scripts) {
  const file = path.join(dir, `${(made += 1)}-data.db`);
  const sql = scripts.map((s) => readFileSync(corpus(s), 'utf8')).join('\n');
  execFileSync('python3', [path.join(HERE, 'control_db.py'), 'make', file], { input: sql });
  return file;
}
const lookDb = (file) => JSON.parse(execFileSync('python3', [path.join(HERE, 'control_db.py'), 'look', file], { encoding: 'utf8' }));

// A corpus file as a web view's UTF-8 decoder and JSON.parse read it.
const asUtf8 = (name) => JSON.parse(new TextDecoder().decode(readFileSync(corpus(name))));

const ascii = (text) => [...Buffer.from(text, 'latin1')];
const u32 = (n) => [n & 0xff, (n >>> 8) & 0xff, (n >>> 16) & 0xff, n >>> 24];
const cfgEntry = (code, name = []) => [...u32(7), 0x0a, ...ascii(code), name.length, ...name];

const MB = 1024 * 1024;
const DB_LIMIT = 256 * MB;

const files = {};
function makeFiles() {
  files.db = makeDb('db_tables.sql', 'db_two_controls_markup.sql');
  const db = readFileSync(files.db);
  files.dbTruncated = fileOf('truncated.db', db.subarray(0, db.length >> 1));
  files.dbHeaderOnly = fileOf('header.db', db.subarray(0, 100));
  files.dbOneControl = makeDb('db_tables.sql', 'db_one_control_markup.sql');
  files.dbUtf16 = makeDb('db_utf16.sql');
  files.dbLongName = makeDb('db_tables.sql', 'db_long_name.sql');
  files.dbTrigger = makeDb('db_tables.sql', 'db_trigger_abort.sql');
  files.dbNoFormulas = makeDb('db_no_formula_table.sql');
  files.db100k = makeDb('db_tables.sql', 'db_100k_rows.sql');
  // Above the size a ControlConfig database may have: a file with a hole,
  // so that it takes no room on disk; the page must refuse it unread.
  files.dbTooLarge = path.join(dir, 'too-large.db');
  closeSync(openSync(files.dbTooLarge, 'w'));
  truncateSync(files.dbTooLarge, DB_LIMIT + 1);

  // The device list file: 300 MB of bytes that are not UTF-8 (each read as
  // three), 100,000 records of 100-character names (more than the store
  // takes), one record nested 100,000 objects deep, one name of 1 MB.
  files.jsonHuge = fileOf('huge.json', Buffer.alloc(300 * MB, 0xff));
  files.json100k = fileOf('100k.json', JSON.stringify(Array.from({ length: 100000 },
    (_, i) => ({ name: `${i}`.padEnd(100, '·'), ppkp: '01', shs: '2', zone: '05', addr: String(i % 1000), type: '01' }))));
  files.jsonDeep = fileOf('deep.json', `[${'{"a":'.repeat(100000)}1${'}'.repeat(100000)}]`);
  files.jsonLongName = fileOf('long-name.json', JSON.stringify([{ name: 'Я'.repeat(MB / 2), ppkp: '01', type: '05' }]));

  // The site file: nested 100,000 levels deep inside a member, and a name
  // of 200 MB; a drop of 1 GB (a file with a hole, taking no room on disk).
  files.siteDeep = fileOf('deep.vostrel', `{"format":"vostrel-site","version":1,"zones":${'{"a":'.repeat(100000)}1${'}'.repeat(100000)}}`);
  files.siteLongName = fileOf('long-name.vostrel', Buffer.concat([Buffer.from('{"format":"vostrel-site","version":1,"name":"'),
    Buffer.alloc(200 * MB, 0x41), Buffer.from('"}')]));
  files.drop1g = fileOf('huge.bin', '');
  truncateSync(files.drop1g, 1024 * MB);

  // The panel's file: 100,000 formulas after a device the site has, and
  // 100,000 devices with names of 40 letters.
  const formulas = Array.from({ length: 100000 }, (_, i) => `0120${String(i).padStart(6, '0')}0100=01203002050100`);
  files.cfg100kFormulas = fileOf('formulas.cfg', Buffer.concat([Buffer.from(cfgEntry('0120300101')),
    Buffer.from(`\0${formulas.join('\0')}\0`, 'latin1')]));
  const name40 = Array(40).fill(0xdf); // "я"
  const entries = [];
  for (let i = 0; i < 100000; i++) entries.push(...cfgEntry(`01${String(i).padStart(6, '0')}01`, name40));
  files.cfg100kDevices = fileOf('devices.cfg', Buffer.from(entries));
}

// ---- driving the page

// The page without folder access, as the real window on Linux has it: the
// database roads go through the file chooser.
const withoutFolders = (page) => page.evaluate(() => { delete window.showDirectoryPicker; });

// Starts the page on the site; from then on every toast's text is recorded.
async function startOnSite(page) {
  await page.evaluate(([keys, texts]) => {
    localStorage.clear();
    localStorage.setItem(keys[0], texts[0]);
    localStorage.setItem(keys[1], texts[1]);
  }, [[DEVICES_KEY, FORMULAS_KEY], SEEDED]);
  await page.reload();
  await ready(page);
  await withoutFolders(page);
  await page.evaluate(() => {
    window.__toasts = [];
    new MutationObserver(() => {
      const text = document.getElementById('toast')?.textContent;
      if (text && text !== window.__toasts.at(-1)) window.__toasts.push(text);
    }).observe(document.body, { childList: true, subtree: true, characterData: true });
  });
}

const stored = async (page) => { await afterFrame(page); return page.evaluate((keys) => keys.map((k) => localStorage.getItem(k)), [DEVICES_KEY, FORMULAS_KEY]); };

// Elements of the kinds that the files' markup would make.
// (The comparison's counts line holds three of its own, in bold.)
const markupOf = (page) => page.evaluate(() => document.querySelectorAll('img, script, iframe, i, u, s, b').length
  - document.querySelectorAll('#verifyOut > div:first-child > b').length);

// The readers: each one's button, and how the page says it is done.
const hiddenChooser = (button, input) => async (page, file) => {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click(button)]);
  await chooser.setFiles(file);
  // The chooser is cleared once the reader is done with the file.
  await page.waitForFunction((id) => document.getElementById(id).value === '', input, { timeout: 120000 });
};
const dbRoad = (button) => async (page, file) => {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click(button)]);
  await chooser.setFiles(file);
  await page.waitForFunction(() => !document.documentElement.dataset.db, null, { timeout: 120000 });
};
// A drop carries a File of a chooser of the test's own, as a user's drag of
// a file would; the page marks the time it takes the file.
async function dropped(page, file) {
  await page.evaluate(() => {
    const input = Object.assign(document.createElement('input'), { type: 'file', id: 'dropSource', hidden: true });
    document.body.append(input);
  });
  await page.setInputFiles('#dropSource', file);
  await page.evaluate(() => {
    const input = document.getElementById('dropSource');
    const transfer = new DataTransfer();
    transfer.items.add(input.files[0]);
    input.remove();
    const at = document.getElementById('cardList');
    for (const type of ['dragenter', 'dragover', 'drop']) {
      at.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
    }
  });
  await page.waitForFunction(() => !document.documentElement.dataset.taking, null, { timeout: 120000 });
}
const READERS = {
  site: async (page, file) => {
    await page.setInputFiles('#fileSite', file);
    await page.waitForFunction(() => document.getElementById('fileSite').value === '', null, { timeout: 120000 });
  },
  drop: dropped,
  json: hiddenChooser('#btnImport', 'fileImport'),
  cfg: hiddenChooser('#btnCfg', 'fileCfg'),
  compare: hiddenChooser('#btnCompare', 'fileCmp'),
  dbWrite: dbRoad('#btnDb'),
  dbRead: dbRoad('#btnReadDb'),
};

// Unless a row says otherwise: yes to the write road's question whether to
// download, no to the FLASH.cfg import's offer of formulas, and a cancel of
// the control prompt.
const DEFAULT_ANSWERS = { dbWrite: { confirm: true }, cfg: { confirm: false } };

// Feeds one file through one reader on a freshly started site and gives
// what the user was told and what became of the page and the store.
// `answers` gives the answer to a question (confirm: true/false, prompt: a
// text or null), by its type.
async function feed(opened, reader, file, answers) {
  const { page, errors } = opened;
  await startOnSite(page);
  const errorsBefore = errors.length;
  const storedBefore = await stored(page);
  const markupBefore = await markupOf(page);
  const dialogs = [];
  const downloads = [];
  const onDialog = async (dialog) => {
    const type = dialog.type();
    dialogs.push([type, dialog.message()]);
    const answer = type === 'alert' ? true : answers?.[type] ?? DEFAULT_ANSWERS[reader]?.[type];
    if (answer === false || answer === null || answer === undefined) await dialog.dismiss();
    else await dialog.accept(typeof answer === 'string' ? answer : undefined);
  };
  const onDownload = (d) => downloads.push(d);
  page.on('dialog', onDialog);
  page.on('download', onDownload);
  const started = Date.now();
  try {
    await READERS[reader](page, typeof file === 'function' ? file() : file);
    // The store is written, and a refusal told, once the change is drawn.
    await afterFrame(page);
  } finally {
    page.off('dialog', onDialog);
    page.off('download', onDownload);
  }
  const shown = await page.evaluate(() => ({
    toasts: window.__toasts,
    dbStatus: document.getElementById('dbStatus').textContent,
    out: document.getElementById('verifyOut').textContent,
    pwned: 'pwned' in window,
  }));
  return {
    ...shown,
    dialogs,
    downloads: downloads.map((d) => d.suggestedFilename().replace(/\d{8}_\d{6}/, 'STAMP')),
    downloaded: downloads,
    made: (await markupOf(page)) - markupBefore,
    handlers: await inlineHandlers(page),
    errors: errors.slice(errorsBefore),
    storedBefore,
    storedAfter: await stored(page),
    ms: Date.now() - started,
  };
}

// ---- the table

const NOT_READ = 'Не удалось прочитать файл';
const NOTHING_IMPORTED = 'Импортировано: 0 — в файле нет записей устройств: нужны name, ppkp и type';
const NOT_UTF8 = (name) => `Файл «${name}» не открыт: в нём есть байты не в кодировке UTF-8 (файл повреждён или записан не этой программой).`;
const OVER_64_MB = /^Файл «\d+-[a-z-]+\.[a-z]+» не прочитан: он больше 64 МБ, а программа читает файлы не больше 64 МБ\.$/;
const NO_DEVICES = 'В файле не найдено устройств. Это точно FLASH.cfg с панели?';
const NOTHING_FOUND = 'В файле не найдено ни устройств, ни формул. Это точно FLASH.cfg с панели?';
const NOT_CONTROLCONFIG = 'Это не похоже на базу ControlConfig (нет таблицы ControlInfo).';
const DOWNLOAD_QUESTION = 'Этот браузер не умеет писать прямо в папку.\nСкачать обновлённый data.db файлом?\n\nСовет: откройте страницу в Microsoft Edge.';
const TOO_LARGE = 'Файл слишком большой для базы ControlConfig: 257 МБ (допускается до 256 МБ). Ничего не изменено.';
const DAMAGED = /^Файл базы повреждён, SQLite нашёл в нём ошибки \(SQLite: .+\)\. Ничего не изменено\.$/;
const countsOf = (matching, ours, panel) => `Совпадает: ${matching} · только у нас: ${ours} · только в панели: ${panel}`;
const ONLY_OURS = `Только у нас (нет в панели):${F1}${F2}${MARKED_FM}`;
const QUOTA = (what) => new RegExp(`^Рабочая копия не сохранена: хранилище веб-просмотра заполнено \\(QuotaExceededError: .+\\)\\. `
  + `Не сохранено: ${what.toLowerCase()}\\.\nИзменения остаются в программе до её закрытия\\. Сохраните объект в файл\\.$`);
// Chromium shows no more than the first 10,240 characters of a dialog's text.
const LONG_PROMPT = /^В базе несколько приборов — какой\?\n\n1\) Я{10000,}/;
const TWO_MARKUP_CONTROLS = 'В базе несколько приборов — какой?\n\n1) <img src=x onerror=window.pwned=4>\n2) <script>window.pwned=5</script> &amp; &lt;\n\nНомер:';

// What a row expects beyond the common checks. Every key given is compared
// with what the row saw: `dialogs` ([type, text] in order), `toasts`,
// `dbStatus`, `out` (the output area's text), `downloads` (file names);
// texts may be regular expressions. `stored` is 'same' (both texts byte for
// byte as seeded) or a function of the texts before that gives the texts
// expected after. `then` runs further checks on the page.
const refusedJson = { toasts: [NOT_READ], dialogs: [], stored: 'same' };
const noDevices = { toasts: [NO_DEVICES], dialogs: [], stored: 'same' };
const notControlConfig = (road) => ({
  dialogs: [...(road === 'dbWrite' ? [['confirm', DOWNLOAD_QUESTION]] : []), ['alert', NOT_CONTROLCONFIG]],
  toasts: [], dbStatus: '', downloads: [], stored: 'same',
});
const nothingFound = { toasts: [NOTHING_FOUND], out: '', dialogs: [], stored: 'same' };

// The stored device list with `records` after the site's.
const devicesAppended = (records) => ([devices, formulas]) => [`${devices.slice(0, -1)},${JSON.stringify(records).slice(1)}`, formulas];

const ROWS = [
  // The device list file.
  ['json', 'empty file', corpus('empty.bin'), refusedJson],
  ['json', 'truncated export', corpus('device_list_truncated.json'), refusedJson],
  ['json', 'random bytes', corpus('random.bin'), refusedJson],
  ['json', 'a PNG image', corpus('image.png'), refusedJson],
  ['json', 'a data.db', () => files.db, refusedJson],
  ['json', 'a FLASH.cfg', corpus('panel.cfg'), refusedJson],
  ['json', 'UTF-16 LE with byte-order mark', corpus('device_list_utf16le_bom.json'), refusedJson],
  ['json', 'UTF-16 BE with byte-order mark', corpus('device_list_utf16be_bom.json'), refusedJson],
  // Reading it takes more memory than the page's module may have.
  ['json', '300 MB that is not UTF-8', () => files.jsonHuge, refusedJson],
  ['json', 'a record nested 100,000 objects deep', () => files.jsonDeep,
    { toasts: [NOTHING_IMPORTED], dialogs: [], stored: 'same' }],
  ['json', '100,000 records, more than the store holds', () => files.json100k,
    { toasts: ['Импортировано: 100000'], dialogs: [['alert', QUOTA('Список устройств')]], stored: 'same' }],
  // Files the reader takes: what cannot be a text becomes U+FFFD, as the
  // web view's decoder makes it, and markup stays text.
  ['json', 'windows-1251 where UTF-8 is expected', corpus('device_list_windows1251.json'), {
    toasts: ['Импортировано: 1 · файл не в кодировке UTF-8: буквы, записанные иначе, показаны знаком «\ufffd»'], dialogs: [],
    stored: devicesAppended([{ id: 'd3', name: asUtf8('device_list_windows1251.json')[0].name, ppkp: '01', shs: '2', zone: '04', addr: '007', type: '01' }]),
  }],
  ['json', 'escaped lone surrogates and markup', corpus('device_list_lone_surrogates.json'), {
    toasts: ['Импортировано: 1'], dialogs: [],
    stored: devicesAppended([{ id: 'd3', name: '\ufffd<b>x</b>\ufffd \ufffd\ufffd \u{1F600} конец\ufffd', ppkp: '01', shs: '0', zone: '00', addr: '000', type: '01' }]),
    then: async (page) => assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#devlist .dnm')].map((e) => e.textContent)),
      ['Дым', 'Оповещатель', '\ufffd<b>x</b>\ufffd \ufffd\ufffd \u{1F600} конец\ufffd']),
  }],
  ['json', 'a name of 1 MB', () => files.jsonLongName, {
    toasts: ['Импортировано: 1'], dialogs: [],
    stored: devicesAppended([{ id: 'd3', name: 'Я'.repeat(MB / 2), ppkp: '01', shs: '0', zone: '00', addr: '000', type: '05' }]),
  }],

  // The site file, through its chooser and dropped.
  ['site', 'nested 100,000 levels inside a member', () => files.siteDeep, {
    dialogs: [['alert', /^Файл «\d+-deep\.vostrel» не открыт: в нём значения вложены глубже 100 уровней: это не файл объекта Vostrel или он повреждён\.$/]],
    stored: 'same',
  }],
  ['site', 'a name of 200 MB', () => files.siteLongName, { dialogs: [['alert', OVER_64_MB]], stored: 'same' }],
  ['site', 'windows-1251 where UTF-8 is expected', corpus('site_windows1251.vostrel'),
    { dialogs: [['alert', NOT_UTF8('site_windows1251.vostrel')]], stored: 'same' }],
  ['drop', 'a site file in windows-1251', corpus('site_windows1251.vostrel'),
    { dialogs: [['alert', NOT_UTF8('site_windows1251.vostrel')]], stored: 'same' }],
  ['drop', 'a file of 1 GB', () => files.drop1g, { dialogs: [['alert', OVER_64_MB]], stored: 'same' }],
  // Taken: the marks that turn text around are shown as marks in the title.
  ['site', 'a name with characters that change the direction of the text', corpus('site_direction_marks.vostrel'), {
    dialogs: [],
    stored: () => [JSON.stringify(asUtf8('site_direction_marks.vostrel').devices), JSON.stringify(asUtf8('site_direction_marks.vostrel').formulas)],
    then: async (page) => assert.equal(await page.title(), 'Отчёт<U+202E>exe.vostrel<U+2066> — Vostrel · Dahua АПС'),
  }],

  // The panel's file.
  ['cfg', 'empty file', corpus('empty.bin'), noDevices],
  ['cfg', 'truncated inside its first entry', corpus('flash_cfg_truncated.cfg'), noDevices],
  ['cfg', 'random bytes', corpus('random.bin'), noDevices],
  ['cfg', 'a PNG image', corpus('image.png'), noDevices],
  ['cfg', 'a device list JSON', corpus('devices.json'), noDevices],
  ['cfg', 'a data.db', () => files.db, noDevices],
  // Its one device is the site's: the question is answered no, and the
  // list is stored again as it was.
  ['cfg', '100,000 new formulas, offered and declined', () => files.cfg100kFormulas, {
    dialogs: [['confirm', 'В файле найдено формул связей: 100000.\nДобавить их в «Список формул»?']],
    toasts: ['Импортировано устройств: 0 · пропущено дублей: 1'], stored: 'same',
  }],
  ['cfg', '100,000 devices, more than the store holds', () => files.cfg100kDevices, {
    dialogs: [['alert', QUOTA('Список устройств')]], toasts: ['Импортировано устройств: 100000'], stored: 'same',
  }],

  // data.db on the write road: the formula list into a chosen file, the new
  // file and its backup as downloads; the working state is never changed.
  ...[['empty file', corpus('empty.bin')], ['random bytes', corpus('random.bin')], ['a PNG image', corpus('image.png')],
    ['a device list JSON', corpus('devices.json')], ['a FLASH.cfg', corpus('panel.cfg')]]
    .flatMap(([what, file]) => [['dbWrite', what, file, notControlConfig('dbWrite')], ['dbRead', what, file, notControlConfig('dbRead')]]),
  ...[['only the 100-byte header of a database', () => files.dbHeaderOnly], ['a database cut in half', () => files.dbTruncated]]
    .flatMap(([what, file]) => [
      ['dbWrite', what, file, {
        dialogs: [['confirm', DOWNLOAD_QUESTION], ['alert', DAMAGED]], toasts: [], dbStatus: 'Ошибка базы', downloads: [], stored: 'same',
      }],
      ['dbRead', what, file, { dialogs: [['alert', DAMAGED]], toasts: [], out: '', stored: 'same' }],
    ]),
  ['dbWrite', 'a file above the size limit', () => files.dbTooLarge, {
    dialogs: [['confirm', DOWNLOAD_QUESTION], ['alert', TOO_LARGE]], toasts: [], dbStatus: 'Ошибка чтения', downloads: [], stored: 'same',
  }],
  ['dbWrite', 'markup in control names and identifiers, second control chosen', () => files.db, {
    dialogs: [['confirm', DOWNLOAD_QUESTION], ['prompt', TWO_MARKUP_CONTROLS],
      ['alert', 'Готово! Добавлено: 1\nПропущено дублей: 1\nНе записаны неверные формулы: 1\n\nСкачаны 2 файла:\n• data.db — новый (замените им …\\ControlConfig…\\data\\data.db)\n• data.db.backup_… — резервная копия.']],
    answers: { prompt: '2' }, toasts: [], dbStatus: '✔ Готово: +1 (дублей 1)', downloads: ['data.db.backup_STAMP', 'data.db'], stored: 'same',
    // The new file holds the list's sound formulas under the text identifier.
    then: async (page, seen) => {
      const written = lookDb(await seen.downloaded[1].path());
      assert.equal(written.integrity, 'ok');
      assert.deepEqual(written.formulas.slice(-2), [['<b>2</b>', 'text', F1, 0], ['<b>2</b>', 'text', F2, 0]]);
    },
  }],
  ['dbWrite', 'a database in UTF-16', () => files.dbUtf16, {
    dialogs: [['confirm', DOWNLOAD_QUESTION], ['prompt', 'В базе несколько приборов — какой?\n\n1) Прибор «Север»\n2) Щит №2 — ёЁ\n\nНомер:'],
      ['alert', /^Готово! Добавлено: 1\nПропущено дублей: 1\nНе записаны неверные формулы: 1\n\nСкачаны 2 файла:/]],
    answers: { prompt: '2' }, toasts: [], dbStatus: '✔ Готово: +1 (дублей 1)', downloads: ['data.db.backup_STAMP', 'data.db'], stored: 'same',
  }],
  ['dbWrite', 'a control named by 1 MB, prompt cancelled', () => files.dbLongName, {
    dialogs: [['confirm', DOWNLOAD_QUESTION], ['prompt', LONG_PROMPT]],
    answers: { prompt: null }, toasts: [], dbStatus: '', downloads: [], stored: 'same',
  }],
  ['dbWrite', 'a trigger that refuses every insert', () => files.dbTrigger, {
    dialogs: [['confirm', DOWNLOAD_QUESTION], ['alert', /^Не удалось [^\n]*\(SQLite: <b>вставка запрещена<\/b>\)\. Ничего не записано\.$/]],
    toasts: [], dbStatus: 'Ошибка базы', downloads: [], stored: 'same',
  }],
  ['dbWrite', '100,000 formulas of the chosen control', () => files.db100k, {
    dialogs: [['confirm', DOWNLOAD_QUESTION], ['prompt', 'В базе несколько приборов — какой?\n\n1) Много устройств\n2) Много формул\n\nНомер:'],
      ['alert', /^Готово! Добавлено: 2\nНе записаны неверные формулы: 1\n\nСкачаны 2 файла:/]],
    answers: { prompt: '2' }, toasts: [], dbStatus: '✔ Готово: +2', downloads: ['data.db.backup_STAMP', 'data.db'], stored: 'same',
  }],

  // data.db on the read road: merged into the site once a control is chosen.
  ['dbRead', 'a file above the size limit', () => files.dbTooLarge, {
    dialogs: [['alert', TOO_LARGE]], toasts: [], out: '', stored: 'same',
  }],
  ['dbRead', 'markup in control names, prompt cancelled', () => files.db, {
    dialogs: [['prompt', TWO_MARKUP_CONTROLS]], answers: { prompt: null }, toasts: [], out: '', stored: 'same',
  }],
  ['dbRead', 'a database in UTF-16, prompt cancelled', () => files.dbUtf16, {
    dialogs: [['prompt', 'В базе несколько приборов — какой?\n\n1) Прибор «Север»\n2) Щит №2 — ёЁ\n\nНомер:']],
    answers: { prompt: null }, toasts: [], out: '', stored: 'same',
  }],
  ['dbRead', 'a control named by 1 MB, prompt cancelled', () => files.dbLongName, {
    dialogs: [['prompt', LONG_PROMPT]],
    answers: { prompt: null }, toasts: [], out: '', stored: 'same',
  }],
  ['dbRead', 'a control without a formula table', () => files.dbNoFormulas, {
    dialogs: [['alert', 'В базе нет таблицы LinkageFormulaListInfo, формулы прибора прочитать нельзя (SQLite: no such table: LinkageFormulaListInfo). Ничего не изменено.']],
    toasts: [], out: '', stored: 'same',
  }],
  // Devices over the store's room; no new formula, so that list is stored
  // again as it was.
  ['dbRead', '100,000 devices, more than the store holds', () => files.db100k, {
    dialogs: [['prompt', 'В базе несколько приборов — какой?\n\n1) Много устройств\n2) Много формул\n\nНомер:'], ['alert', QUOTA('Список устройств')]],
    answers: { prompt: '1' }, toasts: ['Из базы: устройств +100000, формул +0'],
    out: '✔ Из прибора «Много устройств»: устройств +100000, формул +0', stored: 'same',
  }],
  // Taken: every text of the one control shown as the text it is.
  ['dbRead', 'markup in every text of the one control', () => files.dbOneControl, {
    dialogs: [], toasts: ['Из базы: устройств +3, формул +1'],
    out: '✔ Из прибора «<b>Прибор</b> &amp; <img src=x onerror=window.pwned=10>»: устройств +3, формул +1',
    // The devices in the loop list's order.
    stored: ([devices, formulas]) => [
      devicesAppended([
        { ppkp: '01', shs: '2', zone: '03', addr: '001', type: '07', name: '<script>window.pwned=12</script> &amp;', id: 'd3' },
        { ppkp: '01', shs: '2', zone: '03', addr: '008', type: '01', name: '\ufffd'.repeat(6), id: 'd4' },
        { ppkp: '01', shs: '2', zone: '03', addr: '009', type: '01', name: '<b>', id: 'd5' },
      ])([devices])[0],
      `${formulas.slice(0, -1)},${JSON.stringify('<img src=x onerror=window.pwned=11>=&amp;')}]`,
    ],
    then: async (page) => {
      const shown = await page.evaluate(() => ({
        names: [...document.querySelectorAll('#devlist .dnm')].map((e) => e.textContent),
        list: [...document.querySelectorAll('#list > li .ftext')].map((e) => e.textContent),
      }));
      assert.deepEqual(shown, {
        names: ['Дым', 'Оповещатель', '<script>window.pwned=12</script> &amp;', '\ufffd'.repeat(6), '<b>'],
        list: [F1, F2, FM, '<img src=x onerror=window.pwned=11>=&amp;'],
      });
    },
  }],

  // The comparison: counts only, nothing changes; a file with neither a
  // device nor a formula is no panel's and is not compared.
  ['compare', 'empty file', corpus('empty.bin'), nothingFound],
  ['compare', 'random bytes', corpus('random.bin'), nothingFound],
  ['compare', 'a PNG image', corpus('image.png'), nothingFound],
  ['compare', 'a device list JSON', corpus('devices.json'), nothingFound],
  ['compare', 'formulas as UTF-16 text', corpus('compare_utf16le_bom.cfg'), nothingFound],
  ['compare', 'a panel\'s file cut inside its first entry', corpus('flash_cfg_truncated.cfg'), nothingFound],
  ['compare', 'a panel\'s file with a device and a formula of its own', corpus('panel.cfg'), {
    dialogs: [], toasts: [], stored: 'same', out: `${countsOf(1, 2, 0)}Только у нас (нет в панели):${F2}${MARKED_FM}`,
  }],
  ['compare', 'a data.db', () => files.db, {
    dialogs: [], toasts: [], stored: 'same',
    out: `${countsOf(1, 2, 0)}Только у нас (нет в панели):${F2}${MARKED_FM}`,
  }],
  ['compare', 'a formula wrapped in markup', corpus('compare_markup.cfg'), {
    dialogs: [], toasts: [], stored: 'same',
    out: `${countsOf(0, 3, 1)}Добавить недостающие из панели (1)${ONLY_OURS}`,
  }],
  ['compare', '100,000 formulas', () => files.cfg100kFormulas, {
    dialogs: [], toasts: [], stored: 'same',
    out: `${countsOf(0, 3, 100000)}Добавить недостающие из панели (100000)${ONLY_OURS}`,
  }],
];

// `expected` with each regular expression that `actual` matches replaced
// by what it matched, so that one deepEqual shows every difference.
function fit(expected, actual) {
  if (expected instanceof RegExp) return typeof actual === 'string' && expected.test(actual) ? actual : expected;
  if (Array.isArray(expected)) return expected.map((e, i) => fit(e, Array.isArray(actual) ? actual[i] : undefined));
  return expected;
}

const CYRILLIC = /[А-Яа-яЁё]/;

test('every reader answers every hostile file in Russian, with no error, and keeps the stored lists', async (t) => {
  makeFiles();
  const opened = await openPage(browser);
  const failures = [];
  for (const [reader, what, file, expected] of ROWS) {
    const name = `${reader}: ${what}`;
    let seen;
    try {
      seen = await feed(opened, reader, file, expected.answers);
    } catch (error) {
      failures.push([name, String(error)]);
      continue;
    }
    if (seen.ms > 3000) t.diagnostic(`${name}: ${seen.ms} ms`);
    // What the user was told: exactly as the row expects…
    const got = {};
    const want = {};
    for (const key of ['dialogs', 'toasts', 'dbStatus', 'out', 'downloads']) {
      if (!(key in expected)) continue;
      got[key] = seen[key];
      want[key] = fit(expected[key], seen[key]);
    }
    // …something was said, every message in Russian, nothing went wrong
    // inside the page, and the file's text made nothing of its own.
    const told = [...seen.dialogs.map(([, text]) => text), ...seen.toasts, seen.dbStatus, seen.out].filter(Boolean);
    got.told = told.length > 0 && told.every((text) => CYRILLIC.test(text));
    want.told = true;
    Object.assign(got, { errors: seen.errors, made: seen.made, handlers: seen.handlers, pwned: seen.pwned });
    Object.assign(want, { errors: [], made: 0, handlers: [], pwned: false });
    got.stored = seen.storedAfter;
    want.stored = expected.stored === 'same' ? seen.storedBefore : expected.stored(seen.storedBefore);
    assert.deepEqual(seen.storedBefore, SEEDED, `${name}: the site as seeded`);
    try {
      assert.deepEqual(got, want);
      await expected.then?.(opened.page, seen);
    } catch (error) {
      failures.push([name, error.message]);
    }
  }
  await opened.page.close();
  // Every row is tried before any is reported, so that one fault does not
  // hide another.
  assert.deepEqual(failures, []);
});
