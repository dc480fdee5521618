// Site files in the real window: the system's save and open dialogs, the
// shell writing the file through a temporary file and a rename, the window
// title with its unsaved mark, a save that fails leaving the old file
// whole, the recent files with a missing one greyed, a refused file, and
// the close asking about unsaved changes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import {
  isolatedCopy, Driven, until, sleep, xdotool, visibleWindows, HERE, PYTHON, sessionBus, accessibleEnv, a11y, askedToClose,
  dragIn, typeIntoDialog,
} from './program.mjs';

const F1 = '01203001010100=01203002050100';
const F2 = '01203001010100=01203003050100';
const DEVICES = [{ name: 'Дым холл', ppkp: '01', shs: '2', zone: '03', addr: '001', type: '01', id: 'd1' }];

let app;
let copy;
let files;
let bus;
let env;
before(async () => {
  bus = await sessionBus();
  copy = isolatedCopy();
  env = accessibleEnv(copy, bus);
  files = path.join(copy.dir, 'sites');
  mkdirSync(files);
  app = new Driven(copy, env);
  await app.open();
  await app.seed({ devices: DEVICES, formulas: [F1] });
  await until('the page with the site', async () => (await app.run(
    `return document.documentElement.dataset.state === 'ready' && typeof core === 'object' && core.devices().length`)) === 1);
});
after(async () => {
  await app?.close();
  bus?.stop();
});

const windowTitle = () => xdotool('getwindowname', app.window);
const titled = (title) => until(`the title "${title}"`, async () => windowTitle() === title);
// Runs a page action a moment later, so that the script that asks returns
// before a dialog of the system holds the window.
const later = (script) => app.run(`setTimeout(() => { ${script} }, 100)`);

async function keys(id, ...sequence) {
  xdotool('windowfocus', '--sync', id);
  await sleep(200);
  for (const k of sequence) xdotool(...k);
}

async function dialogWindow(title) {
  return until(`the window "${title}"`, async () => visibleWindows(`^${title}$`).find((w) => w !== app.window), 30000);
}

// The program's own message box: its window, answered with Enter.
async function dismissMessage() {
  const id = await dialogWindow('Vostrel');
  await keys(id, ['key', 'Return']);
  await until('the message to close', async () => !visibleWindows('^Vostrel$').includes(id));
}

// What the save dialog shows, through the accessibility bus.
let saveDialogShown = null;

async function answerSave(file) {
  const id = await dialogWindow('Сохранить объект');
  saveDialogShown ??= await until('the dialog read', async () => a11y(env, 'dialogs').find((d) => d.title === 'Сохранить объект'));
  await typeIntoDialog(env, id, 'Сохранить объект', file);
  await keys(id, ['key', 'Return']);
  await until('the save dialog to close', async () => !visibleWindows('^Сохранить объект$').includes(id));
}

async function answerOpen(file) {
  const id = await dialogWindow('Открыть объект');
  await keys(id, ['key', 'ctrl+l']);
  await sleep(300);
  await typeIntoDialog(env, id, 'Открыть объект', file);
  await keys(id, ['key', 'Return']);
  await until('the open dialog to close', async () => !visibleWindows('^Открыть объект$').includes(id));
}

const readJson = (file) => JSON.parse(readFileSync(file, 'utf8'));
const addFormula = (f) => app.run('window.addFormulas([arguments[0]])', f);

test('save as through the system dialog, then save, each written whole with the title\'s mark following', async () => {
  assert.equal(windowTitle(), 'Vostrel');
  await app.run(`const n = document.getElementById('siteName'); n.value = 'Школа'; n.dispatchEvent(new Event('input'))`);
  await titled('• Школа — Vostrel');
  await later(`document.getElementById('btnSiteSaveAs').click()`);
  await answerSave(path.join(files, 'site1'));
  const file = path.join(files, 'site1.vostrel');
  await titled('Школа — Vostrel');
  const saved = readJson(file);
  assert.deepEqual([saved.format, saved.version, saved.name, saved.devices, saved.formulas],
    ['vostrel-site', 1, 'Школа', DEVICES, [F1]]);
  assert.deepEqual(readdirSync(files), ['site1.vostrel'], 'no temporary file is left');
  // The name offered, and GTK's own texts in Russian too (the sidebar
  // among them), whatever the system's language.
  assert.equal(saveDialogShown.entries[0], 'Школа.vostrel');
  for (const text of ['Домашняя папка', 'Другие места']) assert.ok(saveDialogShown.texts.includes(text), text);
  for (const button of ['Отмена', 'Сохранить']) assert.ok(saveDialogShown.buttons.includes(button), button);
  assert.ok(!saveDialogShown.texts.includes('Other Locations'));

  await addFormula(F2);
  await titled('• Школа — Vostrel');
  await keys(app.window, ['key', '--clearmodifiers', 'ctrl+s']);
  await titled('Школа — Vostrel');
  assert.deepEqual(readJson(file).formulas, [F1, F2]);
});

// The program's own question: its window, and its text through the
// accessibility bus.
async function question() {
  const id = await dialogWindow('Vostrel');
  const shown = await until('the question read', async () => a11y(env, 'dialogs').find((d) => d.title === 'Vostrel'));
  return { id, texts: shown.texts, buttons: shown.buttons };
}

test('a site file another program changed is overwritten only when the user says so; Нет offers Сохранить как…', async () => {
  const file = path.join(files, 'site1.vostrel');
  const elsewhere = JSON.stringify({ ...readJson(file), formulas: ['01203001010100=01203007050100'] });
  writeFileSync(file, elsewhere);
  await addFormula('01203001010100=01203006050100');
  await titled('• Школа — Vostrel');

  // Нет: the file stays as the other program left it, and the save dialog
  // is offered (cancelled here), the site still unsaved.
  await keys(app.window, ['key', '--clearmodifiers', 'ctrl+s']);
  let asked = await question();
  assert.ok(asked.texts.includes('Файл «site1.vostrel» изменён другой программой после открытия. Перезаписать его?'), asked.texts.join(' | '));
  assert.deepEqual(['Да', 'Нет'].filter((b) => asked.buttons.includes(b)), ['Да', 'Нет']);
  await keys(asked.id, ['key', 'Escape']);
  const offered = await dialogWindow('Сохранить объект');
  await keys(offered, ['key', 'Escape']);
  await until('the save dialog to close', async () => !visibleWindows('^Сохранить объект$').includes(offered));
  assert.equal(readFileSync(file, 'utf8'), elsewhere);
  assert.equal(windowTitle(), '• Школа — Vostrel');

  // Да: written over, and the next save asks nothing.
  await keys(app.window, ['key', '--clearmodifiers', 'ctrl+s']);
  asked = await question();
  await keys(asked.id, ['key', 'Return']);
  await titled('Школа — Vostrel');
  assert.deepEqual(readJson(file).formulas, [F1, F2, '01203001010100=01203006050100']);
  await addFormula('01203001010100=01203005050100');
  await titled('• Школа — Vostrel');
  await keys(app.window, ['key', '--clearmodifiers', 'ctrl+s']);
  await titled('Школа — Vostrel');
  assert.equal(readJson(file).formulas.length, 4);
  assert.deepEqual(readdirSync(files), ['site1.vostrel']);
});

test('a page script reaches no site file the user never named', async () => {
  const stranger = path.join(copy.dir, 'stranger.json');
  writeFileSync(stranger, '{"format":"vostrel-site","version":1}');
  const tried = await app.run(`const bridge = window.__VOSTREL__;
    const outcome = (p) => p.then(() => 'done', (e) => String(e?.message ?? e));
    return Promise.all([outcome(bridge.invoke('site.read', { path: arguments[0] })),
      outcome(bridge.invoke('site.save', { path: arguments[0], text: 'overwritten' })),
      bridge.invoke('site.exists', { paths: [arguments[0]] })])`, stranger);
  assert.match(tried[0], /этот файл не был выбран в окне программы/);
  assert.match(tried[1], /этот файл не был выбран в окне программы/);
  assert.deepEqual(tried[2], [false]);
  assert.equal(readFileSync(stranger, 'utf8'), '{"format":"vostrel-site","version":1}');

  // Characters that would turn the title around show as marks.
  const rename = (to) => app.run(`const n = document.getElementById('siteName'); n.value = arguments[0];
    n.dispatchEvent(new Event('input'))`, to);
  await rename('\u202Eлонрев.exe');
  await titled('• <U+202E>лонрев.exe — Vostrel');
  await rename('Школа');
  await titled('Школа — Vostrel');
});

test('a save that fails leaves the old file whole and the changes unsaved', async () => {
  const file = path.join(files, 'site1.vostrel');
  const before = readFileSync(file, 'utf8');
  await addFormula('01203001010100=01203004050100');
  await titled('• Школа — Vostrel');
  // The working copy of the change is written first: the limit below is for
  // the site's file, and a working copy written under it would fail too.
  const copyFile = path.join(copy.env.XDG_DATA_HOME, 'com.kelvar.vostrel', 'working_copy.json');
  await until('the working copy with the new formula', async () => readFileSync(copyFile, 'utf8').includes('01203004050100'));
  // The disk "fills" half-way through the write: the program may write no
  // file beyond a few bytes (its file size limit, lowered from outside).
  const [pid] = execFileSync('pgrep', ['-f', copy.exe], { encoding: 'utf8' }).trim().split('\n');
  execFileSync('prlimit', ['--pid', pid, '--fsize=100:']);
  try {
    await later(`document.getElementById('btnSiteSave').click()`);
    await dismissMessage();
  } finally {
    execFileSync('prlimit', ['--pid', pid, '--fsize=unlimited:']);
  }
  assert.equal(readFileSync(file, 'utf8'), before);
  assert.deepEqual(readdirSync(files), ['site1.vostrel']);
  assert.equal(windowTitle(), '• Школа — Vostrel');
  const told = await app.run(`const bell = document.getElementById('btnNotices'); bell.click();
      const text = document.querySelector('#noticeList .notice-text')?.textContent; bell.click(); return text`);
  assert.ok(told.startsWith('Объект не сохранён: '), told);
});

// The window manager's close, answered by the page's question.
const closeAsked = () => askedToClose(app.window, () => app.run(`return document.getElementById('saveAsk').open`));

test('closing with unsaved changes asks first; Отмена keeps the window', async () => {
  assert.ok(await closeAsked(), 'the question');
  assert.equal(await app.run(`return document.getElementById('saveAskText').textContent`), 'Сохранить изменения в «Школа»?');
  await app.run(`document.getElementById('saveAskCancel').click()`);
  await sleep(1000);
  assert.ok(visibleWindows('^• Школа — Vostrel$').includes(app.window));
});

test('open through the system dialog after the question, with a fresh undo history; a refused file changes nothing', async () => {
  const second = path.join(files, 'second.vostrel');
  writeFileSync(second, JSON.stringify({ format: 'vostrel-site', version: 1, name: 'Второй', devices: [], formulas: [F2],
    saved: '2026-12-01T09:00:00+03:00', later: [1] }));
  await later(`document.getElementById('btnSiteOpen').click()`);
  await until('the question', async () => app.run(`return document.getElementById('saveAsk').open`));
  await later(`document.getElementById('saveAskNo').click()`);
  await answerOpen(second);
  await titled('Второй — Vostrel');
  assert.deepEqual(await app.run('return [core.devices(), core.formulas(), core.historySize()]'), [[], [F2], 0]);

  const bad = path.join(files, 'bad.vostrel');
  writeFileSync(bad, JSON.stringify({ format: 'vostrel-site', version: 2 }));
  await later(`document.getElementById('btnSiteOpen').click()`);
  await answerOpen(bad);
  await dismissMessage();
  const told = await app.run(`const bell = document.getElementById('btnNotices'); bell.click();
      const text = document.querySelector('#noticeList .notice-text')?.textContent; bell.click(); return text`);
  assert.ok(told.startsWith('Файл «bad.vostrel» не открыт: файл записан более новой версией программы'), told);
  assert.deepEqual(await app.run('return core.formulas()'), [F2]);
  assert.equal(windowTitle(), 'Второй — Vostrel');
});

test('the recent files: opened and saved ones, a missing one greyed and removable', async () => {
  rmSync(path.join(files, 'site1.vostrel'));
  await app.run(`document.getElementById('btnSiteRecent').click()`);
  await until('the menu', async () => app.run(`return !document.getElementById('recentPanel').hidden
    && document.querySelectorAll('#recentList li').length`));
  const shown = await app.run(`return [...document.querySelectorAll('#recentList li')].map((li) => [li.dataset.path, li.className])`);
  assert.deepEqual(shown, [[path.join(files, 'second.vostrel'), ''], [path.join(files, 'site1.vostrel'), 'missing']]);
  await app.run(`document.querySelector('#recentList li.missing .recent-remove').click()`);
  await until('the entry removed', async () => (await app.run(`return document.querySelectorAll('#recentList li').length`)) === 1);
});

test('dropped files: a device list is imported, a site file opened, whatever their names', async () => {
  const list = path.join(files, 'устройства.txt');
  writeFileSync(list, JSON.stringify([{ name: 'Новый', ppkp: '01', shs: '2', zone: '05', addr: '009', type: '01', id: 'd1' }]));
  await dragIn(list);
  await until('the device imported', async () => (await app.run('return core.devices().map((d) => d.name)')).includes('Новый'));

  const site = path.join(files, 'third.json');
  writeFileSync(site, JSON.stringify({ format: 'vostrel-site', version: 1, name: 'Третий', devices: [], formulas: [F1, F2] }));
  await dragIn(site);
  // The import is a change since the open: the question first.
  await until('the question', async () => app.run(`return document.getElementById('saveAsk').open`));
  await app.run(`document.getElementById('saveAskNo').click()`);
  await titled('Третий — Vostrel');
  assert.deepEqual(await app.run('return [core.devices(), core.formulas(), location.href]'), [[], [F1, F2], 'app://localhost/index.html']);
});

// Answers with Enter (the dialog's default, its "OK") every question or
// message of the program that comes up within `ms`; the page waits on each,
// so nothing of it is asked meanwhile.
async function acceptEverything(ms) {
  const end = Date.now() + ms;
  let answered = 0;
  while (Date.now() < end) {
    const id = visibleWindows('^Vostrel$').find((w) => w !== app.window);
    if (id) {
      await keys(id, ['key', 'Return']);
      await until('the dialog to close', async () => !visibleWindows('^Vostrel$').includes(id));
      answered += 1;
    } else {
      await sleep(200);
    }
  }
  return answered;
}

test('dropped files: a FLASH.cfg is imported, a data.db read, a stranger refused with the lists kept', async () => {
  const cfg = path.join(files, 'FLASH.cfg');
  writeFileSync(cfg, Buffer.concat([Buffer.from([5, 0, 0, 0, 0x0a]), Buffer.from('0120600101'), Buffer.from([0]),
    Buffer.from(' 01206001010100=01203002050100 ')]));
  const devices = (await app.run('return core.devices().length'));
  await dragIn(cfg);
  // Its devices, then the question whether to take its formulas too.
  assert.ok(await acceptEverything(4000) >= 1, 'the import asks');
  assert.equal(await app.run('return core.devices().length'), devices + 1);
  assert.ok((await app.run('return core.formulas()')).includes('01206001010100=01203002050100'));

  const db = path.join(files, 'data.db');
  execFileSync(PYTHON, [path.join(HERE, '../page/control_db.py'), 'make', db], { input: `${readFileSync(path.join(HERE, '../hostile/db_tables.sql'), 'utf8')}
insert into ControlInfo values (1, 'Прибор');
insert into LinkageFormulaListInfo (ControlID, LinkageFormula, GasLinkage) values (1, '01203009010100=01203009050100', 0);
` });
  const dbBytes = readFileSync(db);
  await dragIn(db);
  await acceptEverything(4000);
  await until('the database read', async () => (await app.run('return core.formulas()')).includes('01203009010100=01203009050100'));
  assert.deepEqual(readFileSync(db), dbBytes, 'a dropped database is only read');

  const lists = await app.run('return [core.devices(), core.formulas()]');
  const stranger = path.join(files, 'photo.png');
  writeFileSync(stranger, Buffer.from([0x89, 0x50, 0x4e, 0x47, 1, 2, 3]));
  await dragIn(stranger);
  // Told in a message box, and kept among the notices.
  assert.equal(await acceptEverything(3000), 1, 'the refusal is told');
  assert.ok((await app.run(`document.getElementById('btnNotices').click();
    return document.getElementById('noticeList').textContent`))
    .includes('Этот файл не подходит: ожидается файл объекта, FLASH.cfg, data.db, список устройств JSON или таблица Excel/CSV.'));
  await app.run(`document.getElementById('btnNotices').click()`);
  assert.deepEqual(await app.run('return [core.devices(), core.formulas()]'), lists);
});

test('closing with unsaved changes: Нет closes without saving', async () => {
  await addFormula('01203001010100=01203005050100');
  await titled('• Третий — Vostrel');
  assert.ok(await closeAsked(), 'the question');
  await later(`document.getElementById('saveAskNo').click()`).catch(() => {});
  await until('the window to close', async () => visibleWindows('Vostrel$').length === 0);
  assert.deepEqual(readJson(path.join(files, 'second.vostrel')).formulas, [F2]);
  assert.deepEqual(readJson(path.join(files, 'third.json')).formulas, [F1, F2]);
});

test('the files the user named stay reachable at the next start, and no others', async () => {
  await app.end();
  await app.start();
  // Opened through the dialog, and dropped; one never named.
  const paths = ['second.vostrel', 'third.json'].map((n) => path.join(files, n));
  const stranger = path.join(copy.dir, 'stranger.json');
  assert.deepEqual(await app.invoke('site.exists', { paths: [...paths, stranger] }), { value: [true, true, false] });
  const read = await app.invoke('site.read', { path: paths[0] });
  assert.equal(JSON.parse(read.value.text).name, 'Второй');
  assert.match((await app.invoke('site.read', { path: stranger })).error, /не был выбран/);
});
