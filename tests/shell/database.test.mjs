// The formula list written into a ControlConfig database from the real
// window on Linux, in place: the web view has no folder access of its own,
// so the shell shows the system's folder dialog, finds data.db there or in
// its subfolder "data", writes the backup beside it as a new file (never
// over an existing one) and then the new data.db through a temporary file
// and a rename. Every dialog is answered from the keyboard; the files are
// checked by SQLite itself.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync as run, spawn } from 'node:child_process';
import {
  mkdirSync, readFileSync, readdirSync, writeFileSync, copyFileSync, symlinkSync, openSync, writeSync, closeSync,
} from 'node:fs';
import path from 'node:path';
import { PYTHON, HERE, isolatedCopy, until, sleep, xdotool, visibleWindows, geometry, Driven } from './program.mjs';

const CONTROL_DB = path.resolve(HERE, '../page/control_db.py');
const F1 = '01203001010100=01203002050100';
const F2 = '01203001010100=01203003050100';
const TITLE = 'Выберите папку ControlConfig или её подпапку data';

let copy;
let app;
let source;
let old;
let readOnly;
let mounted = false;
before(async () => {
  copy = isolatedCopy();
  source = path.join(copy.dir, 'source.db');
  run(PYTHON, [CONTROL_DB, 'make', source], {
    input: `create table ControlInfo (ControlID, ControlName);
            create table LinkageFormulaListInfo (ID integer primary key, ControlID, LinkageFormula text, GasLinkage integer);
            insert into ControlInfo values (3, 'Прибор 1');
            insert into LinkageFormulaListInfo (ControlID, LinkageFormula, GasLinkage) values (3, '${F1}', 0);`,
  });
  old = readFileSync(source);

  // A folder holding a data.db that nothing can write to, whoever runs the
  // test: a file system remounted read-only where the test may mount one
  // (as root, for whom permissions are no bar), a folder without write
  // permission otherwise. Where neither can be had, the test that needs it
  // says so and is skipped.
  readOnly = path.join(copy.dir, 'read-only');
  mkdirSync(readOnly);
  if (process.getuid?.() === 0) {
    try {
      run('mount', ['-t', 'tmpfs', '-o', 'size=1m', 'tmpfs', readOnly], { stdio: 'ignore' });
      mounted = true;
      copyFileSync(source, path.join(readOnly, 'data.db'));
      run('mount', ['-o', 'remount,ro', readOnly], { stdio: 'ignore' });
    } catch {
      readOnly = null;
    }
  } else {
    copyFileSync(source, path.join(readOnly, 'data.db'));
    run('chmod', ['0555', readOnly]);
  }

  app = new Driven(copy);
  await app.open();
  await app.seed({ formulas: [F1, F2] });
  await until('the page with the list', async () => (await app.run(
    `return document.documentElement.dataset.state === 'ready' && typeof core === 'object' && core.formulas().length`)) === 2);
});
after(async () => {
  await app?.close();
  if (mounted) run('umount', [readOnly]);
});

async function keys(id, ...sequence) {
  xdotool('windowfocus', '--sync', id);
  await sleep(200);
  for (const k of sequence) xdotool(...k);
}

const dialogWindow = (title, ms = 30000) => until(`the window "${title}"`, async () => visibleWindows(`^${title}$`)
  .find((w) => w !== app.window), ms);

// The write started as the button does it, the folder chosen in the
// dialog, which opens at the folder the site remembers: here the test's.
async function writeInto(folder) {
  await app.editCopy((texts) => { texts.dahua_site = JSON.stringify({ ...JSON.parse(texts.dahua_site ?? '{}'), dbFolder: folder }); });
  await app.reloadAfter('location.reload()');
  await app.run(`setTimeout(() => document.getElementById('btnDb').click(), 100)`);
  const id = await dialogWindow(TITLE);
  await sleep(800);
  // The dialog's own button, "Выбрать", at its lower right corner.
  const g = geometry(id);
  xdotool('mousemove', '--window', id, Number(g.WIDTH) - 50, Number(g.HEIGHT) - 24);
  xdotool('click', 1);
  await until('the folder dialog to close', async () => !visibleWindows(`^${TITLE}$`).includes(id));
}

// The program's closing message, answered; gives its text as the notices keep it.
async function closingMessage() {
  const id = await dialogWindow('Vostrel', 60000);
  await keys(id, ['key', 'Return']);
  await until('the message to close', async () => !visibleWindows('^Vostrel$').includes(id));
  await until('the write to end', async () => (await app.run('return document.documentElement.dataset.db')) == null);
  return app.run(`const bell = document.getElementById('btnNotices'); bell.click();
    const text = document.querySelector('#noticeList .notice-text')?.textContent; bell.click(); return text`);
}

const look = (file) => JSON.parse(run(PYTHON, [CONTROL_DB, 'look', file], { encoding: 'utf8' }));

// The backup names the program may give in the next `seconds`, as its clock says.
function stampsAhead(seconds) {
  const two = (n) => String(n).padStart(2, '0');
  const names = [];
  for (let s = -2; s <= seconds; s++) {
    const d = new Date(Date.now() + s * 1000);
    names.push(`data.db.backup_${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}_${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}`);
  }
  return names;
}

test('the note does not send a Linux user to another browser', async () => {
  assert.equal(await app.run(`return document.getElementById('dbNoteBrowsers').hidden`), true);
});

test('data.db in the chosen folder: the backup beside it is the old file, the new one is written in place', async () => {
  const folder = path.join(copy.dir, 'ControlConfig');
  mkdirSync(folder);
  copyFileSync(source, path.join(folder, 'data.db'));
  await writeInto(folder);
  const told = await closingMessage();
  assert.ok(told.startsWith('Готово!\nПрибор: Прибор 1\nДобавлено формул: 1\nПропущено дублей: 1'), told);
  const files = readdirSync(folder).sort();
  assert.equal(files.length, 2, files.join(', '));
  assert.match(files[1], /^data\.db\.backup_\d{8}_\d{6}$/);
  assert.ok(readFileSync(path.join(folder, files[1])).equals(old), 'the backup is the old file');
  const written = look(path.join(folder, 'data.db'));
  assert.equal(written.integrity, 'ok');
  assert.deepEqual(written.formulas, [[3, 'integer', F1, 0], [3, 'integer', F2, 0]]);
});

test('data.db in the subfolder "data", with backups of those seconds already there: none is replaced', async () => {
  const folder = path.join(copy.dir, 'ControlConfig2');
  mkdirSync(path.join(folder, 'data'), { recursive: true });
  copyFileSync(source, path.join(folder, 'data', 'data.db'));
  const taken = stampsAhead(90);
  for (const name of taken) writeFileSync(path.join(folder, 'data', name), 'an older backup');
  await writeInto(folder);
  const told = await closingMessage();
  assert.ok(told.startsWith('Готово!\nПрибор: Прибор 1\nДобавлено формул: 1\nПропущено дублей: 1'), told);
  for (const name of taken) assert.equal(readFileSync(path.join(folder, 'data', name), 'utf8'), 'an older backup', name);
  const added = readdirSync(path.join(folder, 'data')).filter((n) => n !== 'data.db' && !taken.includes(n));
  assert.equal(added.length, 1, added.join(', '));
  assert.match(added[0], /^data\.db\.backup_\d{8}_\d{6}_2$/);
  assert.ok(readFileSync(path.join(folder, 'data', added[0])).equals(old));
  assert.deepEqual(look(path.join(folder, 'data', 'data.db')).formulas, [[3, 'integer', F1, 0], [3, 'integer', F2, 0]]);
  assert.deepEqual(readdirSync(folder), ['data'], 'nothing is written beside the subfolder');
});

test('a read-only folder: the failure is told, and data.db is left as it was', async (t) => {
  if (!readOnly) {
    t.skip('no read-only folder can be made here (root without the right to mount)');
    return;
  }
  await writeInto(readOnly);
  const told = await closingMessage();
  assert.ok(!told.startsWith('Готово'), told);
  assert.match(told, /read-only|only|permission|только для чтения|доступ/i);
  assert.deepEqual(readdirSync(readOnly), ['data.db']);
  assert.ok(readFileSync(path.join(readOnly, 'data.db')).equals(old));
  assert.equal(look(path.join(readOnly, 'data.db')).integrity, 'ok');
});

test('the folder last chosen is remembered with the site', async () => {
  assert.equal(await app.run(`return core.siteState().dbFolder`), readOnly ?? path.join(copy.dir, 'ControlConfig2'));
});

// Another program with data.db open in a write transaction, as ControlConfig
// holds it: the shell sees SQLite's lock and nothing is written; data.db as
// a link to a file elsewhere is told as such.
test('data.db locked by another program, or a link to elsewhere: told, and every file left as it was', async () => {
  const folder = path.join(copy.dir, 'Locked');
  mkdirSync(folder);
  const file = path.join(folder, 'data.db');
  copyFileSync(source, file);
  const holder = spawn(PYTHON, ['-c', `import sqlite3, sys
con = sqlite3.connect(sys.argv[1], isolation_level=None)
con.execute('BEGIN IMMEDIATE')
print('held', flush=True)
sys.stdin.read()`, file], { stdio: ['pipe', 'pipe', 'inherit'] });
  try {
    await new Promise((resolve, reject) => {
      holder.stdout.on('data', (d) => { if (String(d).includes('held')) resolve(); });
      holder.on('exit', (code) => reject(new Error(`the holder ended with ${code}`)));
    });
    await writeInto(folder);
    assert.equal(await closingMessage(), 'База data.db сейчас открыта другой программой или не закрыта после сбоя '
      + '(файл заблокирован другой программой). Закройте ControlConfig и повторите. Ничего не изменено.');
  } finally {
    holder.stdin.end();
    await new Promise((resolve) => { if (holder.exitCode !== null) resolve(); else holder.on('exit', resolve); });
  }
  assert.deepEqual(readdirSync(folder), ['data.db']);
  assert.ok(readFileSync(file).equals(old));

  const linked = path.join(copy.dir, 'Linked');
  mkdirSync(linked);
  symlinkSync(file, path.join(linked, 'data.db'));
  await writeInto(linked);
  assert.match(await closingMessage(), /^data\.db в выбранной папке — ссылка на файл в другом месте\./);
  assert.deepEqual(readdirSync(linked), ['data.db']);
  assert.ok(readFileSync(file).equals(old));
});

// A disk with no room left: the backup cannot be written, and the user is
// told that the disk is full (not that ControlConfig may be open).
test('a full disk: told as such, and data.db left as it was', async (t) => {
  if (process.getuid?.() !== 0) {
    t.skip('a full file system is made by mounting one, which needs root');
    return;
  }
  const full = path.join(copy.dir, 'Full');
  mkdirSync(full);
  try {
    run('mount', ['-t', 'tmpfs', '-o', 'size=256k', 'tmpfs', full], { stdio: 'ignore' });
  } catch {
    t.skip('no file system can be mounted here');
    return;
  }
  try {
    copyFileSync(source, path.join(full, 'data.db'));
    // Fill what is left, a block at a time, until the file system refuses.
    const filler = openSync(path.join(full, 'filler'), 'w');
    try {
      for (;;) writeSync(filler, Buffer.alloc(4096, 1));
    } catch (error) {
      if (error.code !== 'ENOSPC') throw error;
    } finally {
      closeSync(filler);
    }
    await writeInto(full);
    assert.match(await closingMessage(), /^Не удалось записать в файл: на диске нет места \(.+\)\.\n\nОсвободите место на диске и повторите\. data\.db не изменён\.$/);
    assert.deepEqual(readdirSync(full).sort(), ['data.db', 'filler']);
    assert.ok(readFileSync(path.join(full, 'data.db')).equals(old));
  } finally {
    run('umount', [full]);
  }
});
