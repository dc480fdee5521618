// ControlConfig's database through the page: the formula list written by
// download and in place through a folder (the origin-private file system
// stands in for the folder the user picks), the control's choice, the
// failures that must write nothing, and the read with its merge and undo.
// The databases are made and checked by SQLite itself (control_db.py).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser } from './browser.mjs';
import { startWith, device, stateOf, viewOf, toastText, clearToast } from './helpers.mjs';
import { MALFORMED_TEXTS, WELL_FORMED_X } from './malformed_formulas.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
let browser;
let dir;
before(async () => {
  browser = await openBrowser();
  dir = mkdtempSync(path.join(tmpdir(), 'vostrel-db-'));
});
after(async () => { await browser?.close(); });

let made = 0;
// A database file made by SQLite from `sql`; its bytes.
function makeDb(sql) {
  const file = path.join(dir, `made-${(made += 1)}.db`);
  execFileSync('python3', [path.join(HERE, 'control_db.py'), 'make', file], { input: sql });
  return readFileSync(file);
}
// What SQLite finds in database bytes: integrity_check, controls, formulas
// as [ControlID, typeof(ControlID), LinkageFormula, GasLinkage].
function lookDb(bytes) {
  const file = path.join(dir, `look-${(made += 1)}.db`);
  writeFileSync(file, bytes);
  return JSON.parse(execFileSync('python3', [path.join(HERE, 'control_db.py'), 'look', file], { encoding: 'utf8' }));
}

const TABLES = `
create table ControlInfo (ControlID, ControlName text);
create table LinkageFormulaListInfo (ID integer primary key, ControlID, LinkageFormula text,
  GasLinkage integer, Enabled integer default 1);
create table LoopInfo (LoopID integer, ControlID);
create table LoopListInfo (LoopID integer, DeviceUC text, DeviceCC text);
`;
// Two controls: 7 (an integer) and 'B-2' (a text), each with formulas; 7
// has panel 01's devices, 'B-2' none (so it takes every formula), and a
// device of another control's loop stands beside them.
const TWO_CONTROLS = `${TABLES}
insert into ControlInfo values (7, 'Прибор <1> & Co'), ('B-2', 'Второй');
insert into LinkageFormulaListInfo (ControlID, LinkageFormula, GasLinkage) values
  (7, '01203001010100=01203002050100', 0), ('B-2', '01203001010100=01203003050100', 0);
insert into LoopInfo values (1, 7), (3, 'Z');
insert into LoopListInfo values (1, '0120300101', 'Датчик <b>'), (1, '0120300205', ''), (3, '0220300101', 'Чужой');
`;
const F0 = '01203009010100=01203009050100';
const ONE_CONTROL = `${TABLES}
insert into ControlInfo values (1, 'Единственный');
insert into LinkageFormulaListInfo (ControlID, LinkageFormula, GasLinkage) values (1, '${F0}', 0);
`;
const F1 = '01203001010100=01203002050100';
const F2 = '01203001010100=01203003050100';
const F3 = '01203001010100x01203002010100=01203004050100';

const SITE = {
  devices: [device('d1', 'Датчик', '03', '001', '01'), device('d2', 'Оповещатель', '03', '002', '05')],
  formulas: [F1, F2, F3, F3],
};

// Answers the page's dialogs in turn: a function of the dialog's type and
// text gives true (OK / yes), false (cancel / no) or a text for a prompt.
// Every dialog's type and text is recorded.
function dialogs(page, answer) {
  const seen = [];
  const handler = async (dialog) => {
    seen.push([dialog.type(), dialog.message()]);
    const a = answer(dialog.type(), dialog.message(), seen.length);
    if (a === false || a === null) await dialog.dismiss();
    else await dialog.accept(typeof a === 'string' ? a : undefined);
  };
  page.on('dialog', handler);
  return { seen, stop: () => page.off('dialog', handler) };
}

const status = (page) => page.evaluate(() => [document.getElementById('dbStatus').className,
  document.getElementById('dbStatus').textContent]);

// Waits until the database action that runs has ended.
const settled = (page) => page.waitForFunction(() => !document.documentElement.dataset.db);

// The page without folder access, as the real window on Linux has it.
const withoutFolders = (page) => page.evaluate(() => { delete window.showDirectoryPicker; });

// Writes by download: the question answered yes, `bytes` chosen, `answer`
// for the control's prompt. Gives the downloads in order and the dialogs.
async function writeByDownload(page, bytes, prompt = '1') {
  await withoutFolders(page);
  const downloads = [];
  page.on('download', (d) => downloads.push(d));
  const d = dialogs(page, (type) => (type === 'prompt' ? prompt : true));
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#btnDb')]);
  await chooser.setFiles({ name: 'data.db', mimeType: 'application/octet-stream', buffer: bytes });
  await settled(page);
  d.stop();
  page.removeAllListeners('download');
  const files = [];
  for (const dl of downloads) files.push({ name: dl.suggestedFilename(), bytes: readFileSync(await dl.path()) });
  return { files, seen: d.seen };
}

test('by download: the backup first, then the new data.db, written for the chosen control', async () => {
  const { page, errors } = await startWith(browser, SITE);
  const old = makeDb(TWO_CONTROLS);
  const { files, seen } = await writeByDownload(page, old, ' 2');
  assert.deepEqual(seen.map(([t]) => t), ['confirm', 'prompt', 'alert']);
  assert.equal(seen[0][1], 'Этот браузер не умеет писать прямо в папку.\nСкачать обновлённый data.db файлом?\n\nСовет: откройте страницу в Microsoft Edge.');
  assert.equal(seen[1][1], 'В базе несколько приборов — какой?\n\n1) Прибор <1> & Co\n2) Второй\n\nНомер:');
  assert.equal(seen[2][1], 'Готово! Добавлено: 2\nПропущено дублей: 2\n\nСкачаны 2 файла:\n• data.db — новый (замените им …\\ControlConfig…\\data\\data.db)\n• data.db.backup_… — резервная копия.');
  assert.deepEqual(files.map((f) => f.name.replace(/\d{8}_\d{6}/, 'STAMP')), ['data.db.backup_STAMP', 'data.db']);
  assert.ok(files[0].bytes.equals(old), 'the backup is the old file, byte for byte');
  const written = lookDb(files[1].bytes);
  assert.equal(written.integrity, 'ok');
  assert.deepEqual(written.formulas, [
    [7, 'integer', F1, 0], ['B-2', 'text', F2, 0], ['B-2', 'text', F1, 0], ['B-2', 'text', F3, 0],
  ]);
  assert.deepEqual(await status(page), ['status ok', '✔ Готово: +2 (дублей 2)']);
  assert.deepEqual(errors, []);
  await page.close();
});

// The malformed formulas of the list stay out of the database on both roads,
// and the closing message counts them after the duplicates.
test('malformed formulas are never written, and the message says how many were left out', async () => {
  const formulas = [...SITE.formulas, ...MALFORMED_TEXTS, WELL_FORMED_X];
  const { page, errors } = await startWith(browser, { devices: SITE.devices, formulas });
  const left = `\nНе записаны неверные формулы: ${MALFORMED_TEXTS.length}`;
  const { files, seen } = await writeByDownload(page, makeDb(ONE_CONTROL));
  assert.equal(seen.at(-1)[1], `Готово! Добавлено: 4\nПропущено дублей: 1${left}\n\nСкачаны 2 файла:\n• data.db — новый (замените им …\\ControlConfig…\\data\\data.db)\n• data.db.backup_… — резервная копия.`);
  assert.deepEqual(await status(page), ['status ok', '✔ Готово: +4 (дублей 1)']);
  const byDownload = lookDb(files[1].bytes);
  assert.equal(byDownload.integrity, 'ok');
  assert.deepEqual(byDownload.formulas.map((r) => r[2]), [F0, F1, F2, F3, WELL_FORMED_X]);

  // The folder road, now that the page has a folder to hand out.
  await folderWith(page, 'malformed', { 'data.db': makeDb(ONE_CONTROL) });
  const inPlace = await writeInPlace(page);
  assert.deepEqual(inPlace, [['alert', `Готово!\nПрибор: Единственный\nДобавлено формул: 4\nПропущено дублей: 1${left}\n\nРядом создана резервная копия базы.\nОткройте ControlConfig и экспортируйте на панель.`]]);
  assert.deepEqual(lookDb((await folderFiles(page, 'malformed'))['data.db']).formulas.map((r) => r[2]),
    [F0, F1, F2, F3, WELL_FORMED_X]);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the control prompt: answers that name a control, answers that do not, and a cancel', async () => {
  const { page } = await startWith(browser, SITE);
  const old = makeDb(TWO_CONTROLS);
  for (const [answer, expected] of [['2abc', 'second'], ['0', 'wrong'], ['', 'wrong'], ['abc', 'wrong'],
    ['3', 'wrong'], [null, 'cancel'], ['1', 'first']]) {
    const { files, seen } = await writeByDownload(page, old, answer);
    const last = seen.at(-1);
    if (expected === 'wrong') assert.deepEqual(last, ['alert', 'Неверный номер.'], `answer ${answer}`);
    if (expected === 'cancel') assert.equal(last[0], 'prompt');
    if (expected === 'wrong' || expected === 'cancel') {
      assert.equal(files.length, 0, `answer ${answer}: nothing downloaded`);
      assert.deepEqual(await status(page), ['status', '']);
    } else {
      const rows = lookDb(files[1].bytes).formulas;
      const ids = rows.slice(2).map((r) => r[0]);
      assert.deepEqual(ids, expected === 'second' ? ['B-2', 'B-2'] : [7, 7], `answer ${answer}`);
    }
  }
  await page.close();
});

test('files that are no ControlConfig database, or have no control, write nothing', async () => {
  const { page } = await startWith(browser, SITE);
  const cases = [
    [Buffer.from('Это текст, а не база\n'), 'Это не похоже на базу ControlConfig (нет таблицы ControlInfo).', ''],
    [Buffer.alloc(0), 'Это не похоже на базу ControlConfig (нет таблицы ControlInfo).', ''],
    [makeDb(TABLES), 'В базе ControlConfig нет ни одного прибора.\n\nСначала откройте/создайте проект с прибором в ControlConfig.', ''],
    [makeDb('create table ControlInfo (ControlID, ControlName); insert into ControlInfo values (1, \'П\');'),
      /LinkageFormulaListInfo/, 'bad'],
  ];
  for (const [bytes, message, kind] of cases) {
    const before = await stateOf(page);
    const { files, seen } = await writeByDownload(page, bytes);
    assert.equal(files.length, 0);
    const [type, text] = seen.at(-1);
    assert.equal(type, 'alert');
    if (typeof message === 'string') assert.equal(text, message);
    else assert.match(text, message);
    assert.equal((await status(page))[0], kind ? `status ${kind}` : 'status');
    assert.deepEqual(await stateOf(page), before);
  }
  await page.close();
});

test('a damaged database is refused before anything is done', async () => {
  const { page } = await startWith(browser, SITE);
  const bytes = Buffer.from(makeDb(`${ONE_CONTROL}
    insert into LinkageFormulaListInfo (ControlID, LinkageFormula, GasLinkage)
      select 1, 'F' || value, 0 from generate_series(1, 2000);`.replace('generate_series(1, 2000)',
    '(with recursive s(value) as (select 1 union all select value + 1 from s where value < 2000) select value from s)')));
  // Overwrite the cell pointers of a page of formulas (the seventh).
  bytes.fill(0x5a, 4096 * 6 + 100, 4096 * 6 + 900);
  const { files, seen } = await writeByDownload(page, bytes);
  assert.equal(files.length, 0);
  assert.equal(seen.at(-1)[0], 'alert');
  assert.match(seen.at(-1)[1], /^Файл базы повреждён, SQLite нашёл в нём ошибки \(SQLite: Tree 3 page 7 cell \d+: Offset 23130 out of range [^\n]*\)\. Ничего не изменено\.$/);
  assert.deepEqual(await status(page), ['status bad', 'Ошибка базы']);
  await page.close();
});

test('an empty formula list writes nothing and says so', async () => {
  const { page } = await startWith(browser, { devices: SITE.devices, formulas: [] });
  await clearToast(page);
  await page.click('#btnDb');
  assert.equal(await toastText(page), 'Список формул пуст');
  await page.close();
});

// ---- the folder road, through the origin-private file system

// Lays out the folder `name` in the page's private file system: `files` maps
// a path ("data.db", "data/data.db") to bytes. Then makes the folder chooser
// hand out that folder.
async function folderWith(page, name, files) {
  await page.evaluate(async ([name, files]) => {
    const root = await navigator.storage.getDirectory();
    await root.removeEntry(name, { recursive: true }).catch(() => {});
    const top = await root.getDirectoryHandle(name, { create: true });
    for (const [p, bytes] of Object.entries(files)) {
      const parts = p.split('/');
      let folder = top;
      for (const part of parts.slice(0, -1)) folder = await folder.getDirectoryHandle(part, { create: true });
      const w = await (await folder.getFileHandle(parts.at(-1), { create: true })).createWritable();
      await w.write(new Uint8Array(bytes));
      await w.close();
    }
    window.showDirectoryPicker = async () => top;
  }, [name, Object.fromEntries(Object.entries(files).map(([k, v]) => [k, [...v]]))]);
}

// Every file under the folder: path → bytes.
async function folderFiles(page, name) {
  const entries = await page.evaluate(async (name) => {
    const out = {};
    const walk = async (folder, prefix) => {
      for await (const [n, h] of folder.entries()) {
        if (h.kind === 'directory') await walk(h, `${prefix}${n}/`);
        else out[prefix + n] = [...new Uint8Array(await (await h.getFile()).arrayBuffer())];
      }
    };
    await walk(await (await navigator.storage.getDirectory()).getDirectoryHandle(name), '');
    return out;
  }, name);
  return Object.fromEntries(Object.entries(entries).map(([k, v]) => [k, Buffer.from(v)]));
}

const stampless = (files) => Object.keys(files).map((n) => n.replace(/\d{8}_\d{6}/, 'STAMP')).sort();

async function writeInPlace(page, answer = () => true) {
  const d = dialogs(page, answer);
  await page.click('#btnDb');
  await settled(page);
  d.stop();
  return d.seen;
}

test('in place: data.db in the folder itself is used before data/data.db, and the backup lies beside it', async () => {
  const { page, errors } = await startWith(browser, SITE);
  const old = makeDb(ONE_CONTROL);
  const other = makeDb(TWO_CONTROLS);
  await folderWith(page, 'both', { 'data.db': old, 'data/data.db': other });
  const seen = await writeInPlace(page);
  assert.deepEqual(seen, [['alert', 'Готово!\nПрибор: Единственный\nДобавлено формул: 3\nПропущено дублей: 1\n\nРядом создана резервная копия базы.\nОткройте ControlConfig и экспортируйте на панель.']]);
  assert.deepEqual(await status(page), ['status ok', '✔ Записано в базу: +3 (дублей 1)']);
  const files = await folderFiles(page, 'both');
  assert.deepEqual(stampless(files), ['data.db', 'data.db.backup_STAMP', 'data/data.db']);
  assert.ok(files['data/data.db'].equals(other), 'the subfolder is not touched');
  const backup = Object.keys(files).find((n) => n.startsWith('data.db.backup_'));
  assert.ok(files[backup].equals(old));
  const written = lookDb(files['data.db']);
  assert.equal(written.integrity, 'ok');
  assert.deepEqual(written.formulas.map((r) => r[2]), [F0, F1, F2, F3]);
  assert.deepEqual(errors, []);
  await page.close();
});

test('in place: data.db in the subfolder data, every formula already there, a second write the same second', async () => {
  const { page } = await startWith(browser, { devices: [], formulas: [F0] });
  const old = makeDb(ONE_CONTROL);
  await folderWith(page, 'sub', { 'data/data.db': old });
  // The clock stands still, so that both writes take the same stamp.
  await page.evaluate(() => {
    const fixed = new Date(2025, 2, 5, 9, 7, 3).getTime();
    const RealDate = Date;
    window.Date = class extends RealDate { constructor(...a) { super(...(a.length ? a : [fixed])); } static now() { return fixed; } };
  });
  const first = await writeInPlace(page);
  assert.deepEqual(await status(page), ['status ok', '✔ Записано в базу: +0 (дублей 1)']);
  assert.match(first[0][1], /^Готово!\nПрибор: Единственный\nДобавлено формул: 0\nПропущено дублей: 1\n\nРядом/);
  const second = await writeInPlace(page);
  assert.match(second[0][1], /\nРезервная копия: data\.db\.backup_20250305_090703_2$/);
  const files = await folderFiles(page, 'sub');
  assert.deepEqual(Object.keys(files).sort(), ['data/data.db', 'data/data.db.backup_20250305_090703',
    'data/data.db.backup_20250305_090703_2']);
  assert.ok(files['data/data.db.backup_20250305_090703'].equals(old));
  await page.close();
});

test('in place: a folder without data.db, and a write that fails part-way, leave every file as it was', async () => {
  const { page } = await startWith(browser, SITE);
  await folderWith(page, 'empty', { 'other.txt': Buffer.from('x') });
  const seen = await writeInPlace(page);
  assert.deepEqual(seen, [['alert', 'В выбранной папке нет data.db.\n\nВыберите папку ControlConfig (там есть подпапка data) или саму data.']]);

  const old = makeDb(ONE_CONTROL);
  await folderWith(page, 'failing', { 'data.db': old });
  // The second file written (the new data.db) fails after half its bytes.
  await page.evaluate(() => {
    const proto = FileSystemWritableFileStream.prototype;
    const write = proto.write;
    let n = 0;
    proto.write = async function (data) {
      n += 1;
      if (n === 2) {
        await write.call(this, data.slice(0, data.length >> 1));
        throw new DOMException('Диск переполнен', 'QuotaExceededError');
      }
      return write.call(this, data);
    };
  });
  const failed = await writeInPlace(page);
  assert.deepEqual(failed, [['alert', 'Не удалось записать в файл: на диске нет места (QuotaExceededError: Диск переполнен).\n\nОсвободите место на диске и повторите. data.db не изменён.']]);
  assert.deepEqual(await status(page), ['status bad', 'Ошибка записи']);
  const files = await folderFiles(page, 'failing');
  assert.ok(files['data.db'].equals(old), 'data.db is whole and unchanged');
  assert.deepEqual(stampless(files), ['data.db', 'data.db.backup_STAMP']);
  await page.close();
});

// ---- reading

test('reading: the chosen control\'s devices and formulas merged, literal names, one undo step', async () => {
  const { page, errors } = await startWith(browser, { devices: [device('d1', 'Датчик', '03', '001', '01')], formulas: [F1] });
  await folderWith(page, 'read', { 'data/data.db': makeDb(TWO_CONTROLS) });
  const before = await stateOf(page);
  const d = dialogs(page, (type) => (type === 'prompt' ? '1' : true));
  await clearToast(page);
  await page.click('#btnReadDb');
  await settled(page);
  d.stop();
  const line = await page.evaluate(() => [document.querySelector('#verifyOut > *').className,
    document.getElementById('verifyOut').innerHTML]);
  assert.deepEqual(line, ['status ok', '<div class="status ok">✔ Из прибора «Прибор &lt;1&gt; &amp; Co»: устройств +1, формул +0</div>']);
  assert.equal(await toastText(page), 'Из базы: устройств +1, формул +0');
  const after = await stateOf(page);
  assert.equal(after.devices.length, 2);
  assert.equal(after.devices[1].name, 'оповещатель 002');
  assert.equal(after.steps, before.steps + 1);
  assert.deepEqual(JSON.parse(after.stored.devices), after.devices);
  await page.click('#btnUndo');
  const undone = await stateOf(page);
  assert.deepEqual(undone.devices, before.devices);
  assert.deepEqual(undone.stored, before.stored);
  assert.deepEqual(errors, []);
  await page.close();
});

test('reading a database without loop tables still takes its formulas; a folder without data.db opens the file chooser', async () => {
  const { page } = await startWith(browser, { devices: [], formulas: [] });
  await folderWith(page, 'nothing', {});
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#btnReadDb')]);
  await chooser.setFiles({ name: 'data.db', mimeType: 'application/octet-stream',
    buffer: makeDb(`create table ControlInfo (ControlID, ControlName);
      create table LinkageFormulaListInfo (ControlID, LinkageFormula, GasLinkage);
      insert into ControlInfo values ('x', 'П');
      insert into LinkageFormulaListInfo values ('x', 'A=B', 0), ('x', null, 0), ('x', 'A=b', 0), ('y', 'C=D', 0);`) });
  await settled(page);
  assert.equal(await page.textContent('#verifyOut'), '✔ Из прибора «П»: устройств +0, формул +2');
  assert.deepEqual((await stateOf(page)).formulas, ['A=B', 'A=b']);
  assert.equal(await page.isVisible('#siteMark'), true, 'a site filled from data.db is in no file yet');
  await page.close();
});

// The comparison reads as the read does, control prompt included, and shows
// the list against the chosen control's formulas; it changes neither the
// working state nor the file, and its button takes in what only the
// database holds.
test('comparing with data.db: counts against the chosen control, the import button, the file only read', async () => {
  const { page, errors } = await startWith(browser, SITE);
  const bytes = makeDb(`${TWO_CONTROLS}
    insert into LinkageFormulaListInfo (ControlID, LinkageFormula, GasLinkage) values
      ('B-2', '${F0}', 0), ('B-2', '${F0}', 0), ('B-2', '${F3}', 0);`);
  await folderWith(page, 'cmp', { 'data.db': bytes });
  const before = await stateOf(page);
  const d = dialogs(page, (type) => (type === 'prompt' ? '2' : true));
  await page.click('#btnCmpDb');
  await settled(page);
  d.stop();
  assert.equal(d.seen.length, 1, 'the control was asked for');
  const shown = () => page.evaluate(() => ({
    counts: document.querySelector('#verifyOut > div').textContent,
    button: document.getElementById('cmpImport')?.textContent ?? null,
    ours: [...document.querySelectorAll('#verifyOut ul.cmp-list > li')].map((li) => li.textContent),
  }));
  // F2 and both copies of F3 are in control B-2; F0 stands there twice.
  assert.deepEqual(await shown(), {
    counts: 'Совпадает: 3 · только у нас: 1 · только в базе: 1',
    button: 'Добавить недостающие из базы (1)',
    ours: [F1],
  });
  const after = await stateOf(page);
  assert.deepEqual([after.formulas, after.devices, after.steps], [before.formulas, before.devices, before.steps]);
  assert.deepEqual(await folderFiles(page, 'cmp'), { 'data.db': bytes }, 'the database is only read');

  await page.click('#cmpImport');
  assert.deepEqual((await stateOf(page)).formulas, [...SITE.formulas, F0]);
  // Cancelling the choice of control shows nothing new.
  await page.evaluate(() => { document.getElementById('verifyOut').textContent = 'прежнее'; });
  const cancel = dialogs(page, () => null);
  await page.click('#btnCmpDb');
  await settled(page);
  cancel.stop();
  assert.equal(await page.textContent('#verifyOut'), 'прежнее');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the engine starts once for the page, and a failed start stays failed', async () => {
  const { page } = await startWith(browser, SITE);
  await page.evaluate(() => {
    window.__instances = 0;
    const real = WebAssembly.instantiate;
    WebAssembly.instantiate = function (...a) { window.__instances += 1; return real.apply(this, a); };
  });
  for (let i = 0; i < 2; i += 1) await writeByDownload(page, makeDb(ONE_CONTROL));
  assert.equal(await page.evaluate(() => window.__instances), 1);
  await page.close();

  const second = await startWith(browser, SITE);
  await second.page.evaluate(() => {
    WebAssembly.instantiate = () => Promise.reject(new Error('нет памяти'));
  });
  for (let i = 0; i < 2; i += 1) {
    const d = dialogs(second.page, () => true);
    await second.page.click('#btnDb');
    await settled(second.page);
    d.stop();
    assert.deepEqual(await status(second.page), ['status bad', 'Ошибка движка']);
    assert.match(d.seen[0][1], /^Не удалось загрузить движок SQLite: .+: /);
    await second.page.evaluate(() => { document.getElementById('dbStatus').textContent = ''; });
  }
  await second.page.close();
});

test('the status line is cleared at each button and never says the engine is loading while a question is open', async () => {
  const { page } = await startWith(browser, SITE);
  const leftOver = () => page.evaluate(() => {
    const line = document.getElementById('dbStatus');
    line.className = 'status ok';
    line.textContent = '✔ Записано в базу: +9';
  });
  // The status line as it stands whenever the page asks or chooses.
  await page.evaluate(() => {
    window.__statusSeen = [];
    const note = () => window.__statusSeen.push(document.getElementById('dbStatus').textContent);
    for (const name of ['confirm', 'prompt']) {
      const real = window[name];
      window[name] = (...a) => { note(); return real.apply(window, a); };
    }
    const click = HTMLInputElement.prototype.click;
    HTMLInputElement.prototype.click = function () { if (this.type === 'file') note(); return click.call(this); };
  });
  const seen = () => page.evaluate(() => window.__statusSeen.splice(0));

  // Writing without folder access: a "no" to the first question leaves the
  // line empty, not showing the previous write's result.
  await withoutFolders(page);
  await leftOver();
  const no = dialogs(page, () => false);
  await page.click('#btnDb');
  await settled(page);
  no.stop();
  assert.deepEqual(await status(page), ['status', '']);
  assert.deepEqual(await seen(), ['']);

  // The control prompt of a database with two controls: no engine words.
  await leftOver();
  await writeByDownload(page, makeDb(TWO_CONTROLS), null);
  assert.deepEqual(await status(page), ['status', '']);
  for (const text of await seen()) assert.notEqual(text, 'Загрузка движка SQLite…');

  // Reading: the line is cleared at the press, before the file chooser.
  await leftOver();
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#btnReadDb')]);
  assert.deepEqual(await status(page), ['status', '']);
  await chooser.setFiles([]);
  await settled(page);
  assert.deepEqual(await status(page), ['status', '']);
  await page.close();
});

// ---- a control is one panel

const P01 = '01203001010100=0120300205011E';
const P02 = '02203001010100=0220300205011E';
const BOTH = '01203001010100=0220300205011E';
const P03 = '03203001010100=0320300205011E';
const TWO_PANELS = `${TABLES}
insert into ControlInfo values (1, 'ППКП 01'), (2, 'ППКП 02');
insert into LinkageFormulaListInfo (ControlID, LinkageFormula, GasLinkage) values (2, '${P02}', 0);
insert into LoopInfo values (11, 1), (12, 1), (21, 2);
insert into LoopListInfo values (11, '0110300101', 'Датчик'), (12, '0120300205', ''), (21, '0220300101', 'Датчик 2');
`;

test('each control takes the formulas of its own panel, and the message tells what stayed out', async () => {
  const { page, errors } = await startWith(browser, { devices: SITE.devices, formulas: [P01, P02, BOTH, P03] });
  await folderWith(page, 'panels', { 'data.db': makeDb(TWO_PANELS) });
  const first = await writeInPlace(page, (type) => (type === 'prompt' ? '1' : true));
  assert.equal(first.at(-1)[1], 'Готово!\nПрибор: ППКП 01\nДобавлено формул: 2\nИз них затрагивают и другие приборы: 1'
    + '\nНе записаны формулы других приборов: 2 (ППКП 02, 03)'
    + '\n\nРядом создана резервная копия базы.\nОткройте ControlConfig и экспортируйте на панель.');
  const written = lookDb((await folderFiles(page, 'panels'))['data.db']);
  assert.deepEqual(written.formulas.map((r) => [r[0], r[2]]), [[2, P02], [1, P01], [1, BOTH]]);

  // Compared with control 2: the formulas of panels 01 and 03 are no
  // difference of its; the one naming 01 and 02 is.
  const d = dialogs(page, (type) => (type === 'prompt' ? '2' : true));
  await page.click('#btnCmpDb');
  await settled(page);
  d.stop();
  assert.equal(await page.textContent('#verifyOut > div'), 'Совпадает: 1 · только у нас: 1 · только в базе: 0');
  assert.deepEqual(await page.$$eval('#verifyOut ul.cmp-list > li', (li) => li.map((l) => l.textContent)), [BOTH]);
  assert.equal(await page.textContent('#verifyOut .cmp-head'), 'Только у нас (нет в базе):');
  assert.deepEqual(errors, []);
  await page.close();
});

// ---- SQLite at work on the file, a file changed, a schema that does more

test('a log or a hot journal beside data.db, a file changed before the write, a trigger: nothing is written', async () => {
  const { page, errors } = await startWith(browser, SITE);
  const old = makeDb(ONE_CONTROL);
  const busy = (what) => `База data.db сейчас открыта другой программой или не закрыта после сбоя (${what}). Закройте ControlConfig и повторите. Ничего не изменено.`;
  for (const [side, what] of [['data.db-wal', 'рядом файл data.db-wal, 4 байт'],
    ['data.db-journal', 'рядом файл data.db-journal, 4 байт']]) {
    const files = { 'data/data.db': old, [`data/${side}`]: Buffer.from('SQLi') };
    await folderWith(page, 'busy', files);
    assert.deepEqual(await writeInPlace(page), [['alert', busy(what)]], side);
    assert.deepEqual(await status(page), ['status bad', 'База занята']);
    assert.deepEqual(await folderFiles(page, 'busy'), files, `${side}: every file as it was`);
  }
  // An empty log, as SQLite leaves one, is no sign of work.
  await folderWith(page, 'emptylog', { 'data.db': old, 'data.db-wal': Buffer.alloc(0) });
  assert.match((await writeInPlace(page))[0][1], /^Готово!/);

  // The file changed between its reading and the write: the change is made
  // as the page looks beside the file before writing (its second look).
  await folderWith(page, 'changed', { 'data.db': old });
  await page.evaluate(() => {
    const proto = FileSystemDirectoryHandle.prototype;
    const real = proto.getFileHandle;
    let looks = 0;
    proto.getFileHandle = async function (name, options) {
      if (name === 'data.db-wal' && (looks += 1) === 2) {
        const w = await (await real.call(this, 'data.db')).createWritable({ keepExistingData: true });
        await w.write({ type: 'write', position: 200, data: new Uint8Array([1]) });
        await w.close();
        proto.getFileHandle = real;
      }
      return real.call(this, name, options);
    };
  });
  const changed = await folderFiles(page, 'changed');
  assert.deepEqual(await writeInPlace(page), [['alert', 'data.db изменился, пока шла запись. Ничего не изменено.']]);
  const after = await folderFiles(page, 'changed');
  assert.deepEqual(Object.keys(after), ['data.db'], 'no backup either');
  assert.ok(!after['data.db'].equals(changed['data.db']) && after['data.db'][200] === 1, 'the other program\'s change kept');

  // A trigger that deletes the control's formulas at every insert.
  const trigger = makeDb(`${ONE_CONTROL}
    create trigger wipe after insert on LinkageFormulaListInfo begin
      delete from LinkageFormulaListInfo where ControlID = new.ControlID and ID <> new.ID; end;`);
  await folderWith(page, 'trigger', { 'data.db': trigger });
  assert.deepEqual(await writeInPlace(page),
    [['alert', 'Схема базы изменила данные при вставке (триггер?). Ничего не изменено.']]);
  assert.deepEqual(await status(page), ['status bad', 'Ошибка базы']);
  assert.deepEqual(await folderFiles(page, 'trigger'), { 'data.db': trigger });
  assert.deepEqual(errors, []);
  await page.close();
});

test('reading a data.db with a log beside it is refused, the working state untouched', async () => {
  const { page } = await startWith(browser, { devices: [], formulas: [] });
  await folderWith(page, 'readbusy', { 'data.db': makeDb(ONE_CONTROL), 'data.db-wal': Buffer.from('WAL!') });
  const before = await stateOf(page);
  const seen = dialogs(page, () => true);
  await page.click('#btnReadDb');
  await settled(page);
  seen.stop();
  assert.deepEqual(seen.seen, [['alert', 'База data.db сейчас открыта другой программой или не закрыта после сбоя (рядом файл data.db-wal, 4 байт). Закройте ControlConfig и повторите. Ничего не изменено.']]);
  assert.deepEqual(await stateOf(page), before);
  await page.close();
});

test('a folder named data.db is told as one; a folder under the backup\'s name is passed over and left as it is', async () => {
  const { page } = await startWith(browser, SITE);
  // A folder named data.db is told as a folder, not as no data.db.
  await folderWith(page, 'dbfolder', { 'data.db/inside.txt': Buffer.from('x') });
  assert.deepEqual(await writeInPlace(page), [['alert', 'В выбранной папке data.db — это папка, а не файл базы.\n\nВыберите папку ControlConfig (там есть подпапка data) или саму data.']]);

  const old = makeDb(ONE_CONTROL);
  await folderWith(page, 'backupfolder', { 'data.db': old, 'data.db.backup_20250305_090703/inside.txt': Buffer.from('x') });
  await page.evaluate(() => {
    const fixed = new Date(2025, 2, 5, 9, 7, 3).getTime();
    const RealDate = Date;
    window.Date = class extends RealDate { constructor(...a) { super(...(a.length ? a : [fixed])); } static now() { return fixed; } };
  });
  const seen = await writeInPlace(page);
  assert.match(seen[0][1], /^Готово!\n[^]*\nРезервная копия: data\.db\.backup_20250305_090703_2$/);
  const files = await folderFiles(page, 'backupfolder');
  assert.deepEqual(Object.keys(files).sort(), ['data.db', 'data.db.backup_20250305_090703/inside.txt',
    'data.db.backup_20250305_090703_2']);
  assert.ok(files['data.db.backup_20250305_090703_2'].equals(old));
  await page.close();
});

// A database of 100,000 controls: the question lists the first 50 and the
// user types the number of any.
test('a database of 100,000 controls: the question lists 50, any number can be typed', async () => {
  const { page, errors } = await startWith(browser, SITE);
  const many = makeDb(`${TABLES}
    insert into ControlInfo select value, 'Прибор ' || value from
      (with recursive s(value) as (select 1 union all select value + 1 from s where value < 100000) select value from s);`);
  const { files, seen } = await writeByDownload(page, many, '100000');
  const prompt = seen[1][1];
  assert.equal(seen[1][0], 'prompt');
  assert.equal(prompt.split('\n').filter((l) => /^\d+\) /.test(l)).length, 50);
  assert.ok(prompt.endsWith('\n50) Прибор 50\n… и ещё 99950 (номера 51–100000)\n\nНомер:'), prompt.slice(-120));
  const written = path.join(dir, 'many-written.db');
  writeFileSync(written, files[1].bytes);
  assert.equal(execFileSync('python3', ['-c', `import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute('select group_concat(distinct ControlID) from LinkageFormulaListInfo').fetchone()[0])`,
  written], { encoding: 'utf8' }).trim(), '100000');
  assert.deepEqual(errors, []);
  await page.close();
});
