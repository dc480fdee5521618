// The formula list written into a ControlConfig database from the real
// window, as a user does it there: the web view has no folder access, so the
// page asks, the program's own file chooser picks the database, and its save
// dialog takes the backup and then the new data.db. Every dialog is answered
// from the keyboard; the files are checked by SQLite itself.
//
// The program runs on its own here, not under WebKit's automation: an
// automated web view hands its file choosers to the automation and never
// shows them. The formula list is stored in a first, automated run.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync as run } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, chmodSync } from 'node:fs';
import path from 'node:path';
import {
  PYTHON, HERE, isolatedCopy, until, sleep, xdotool, visibleWindows, sessionBus, accessibleEnv, a11y, Driven, waitExit, xwin,
} from './program.mjs';

const CONTROL_DB = path.resolve(HERE, '../page/control_db.py');
const F1 = '01203001010100=01203002050100';
const F2 = '01203001010100=01203003050100';

let bus;
let copy;
let env;
let program;
let source;
let old;
let button;
let readOnly;
let mounted = false;
before(async () => {
  bus = await sessionBus();
  copy = isolatedCopy();
  env = accessibleEnv(copy, bus);

  const work = path.join(copy.dir, 'work');
  mkdirSync(work);
  source = path.join(work, 'data.db');
  run(PYTHON, [CONTROL_DB, 'make', source], {
    input: `create table ControlInfo (ControlID, ControlName);
            create table LinkageFormulaListInfo (ID integer primary key, ControlID, LinkageFormula text, GasLinkage integer);
            insert into ControlInfo values (3, 'Прибор 1');
            insert into LinkageFormulaListInfo (ControlID, LinkageFormula, GasLinkage) values (3, '${F1}', 0);`,
  });
  old = readFileSync(source);

  // A folder nothing can be written into, whoever runs the test: a
  // read-only file system where the test may mount one (as root, for whom
  // permissions are no bar), a folder without write permission otherwise.
  // Where neither can be had (root without the right to mount), the test
  // that needs it says so and is skipped.
  readOnly = path.join(copy.dir, 'read-only');
  mkdirSync(readOnly);
  if (process.getuid?.() === 0) {
    try {
      run('mount', ['-t', 'tmpfs', '-o', 'ro,size=1m', 'tmpfs', readOnly], { stdio: 'ignore' });
      mounted = true;
    } catch {
      readOnly = null;
    }
  } else {
    chmodSync(readOnly, 0o555);
  }

  // The list stored, and where the button is once the page is scrolled to
  // its end.
  const seeding = new Driven(copy, env);
  await seeding.open();
  await seeding.run(`localStorage.setItem('dahua_formulas_v1', JSON.stringify(arguments[0])); location.reload()`, [F1, F2]);
  await until('the page with the list', async () => (await seeding.run(
    `return document.documentElement.dataset.state === 'ready' && typeof core === 'object' && core.formulas().length`)) === 2);
  button = await seeding.run(`window.scrollTo(0, 1e6); const r = document.getElementById('btnDb').getBoundingClientRect();
                              return [Math.round(r.x + 30), Math.round(r.y + r.height / 2)]`);
  await seeding.close();
});
after(async () => {
  await stopProgram();
  bus?.stop();
  if (mounted) run('umount', [readOnly]);
});

async function stopProgram() {
  if (!program) return;
  program.kill();
  await waitExit(program);
  program = null;
  await until('the window to go', async () => visibleWindows('^Vostrel$').length === 0);
}

// The dialog the program shows now (through the accessibility bus) and its
// window, once there is exactly one.
async function nextDialog(title) {
  const [dialog] = await until(`the dialog "${title}"`, async () => {
    const found = a11y(env, 'dialogs').filter((d) => d.title === title);
    return found.length ? found : null;
  }, 30000);
  const id = await until(`the window "${title}"`, async () => visibleWindows(`^${title}$`)[0]);
  return { dialog, id };
}

async function keys(id, ...sequence) {
  xdotool('windowfocus', '--sync', id);
  await sleep(200);
  for (const k of sequence) xdotool(...k);
}

// Types a path into a file chooser: its location field opens on "/".
async function choosePath(id, file) {
  await keys(id, ['key', 'ctrl+l']);
  await sleep(300);
  await keys(id, ['key', 'ctrl+a'], ['type', '--delay', '20', file]);
  await sleep(300);
  await keys(id, ['key', 'Return']);
}

// The program started afresh, the button pressed, the question answered
// yes and the database chosen: the road up to the first save dialog.
async function startWriting() {
  program = spawn(copy.exe, [], { env, stdio: 'ignore' });
  const window = await until('the window', async () => visibleWindows('^Vostrel$')[0]);
  await until('the page on screen', async () => xwin('pixels', window, '500,40')[0] === '#d0021b', 60000);
  // Into the page beside the cards, to its end, onto the button.
  xdotool('mousemove', '--window', window, 985, 300);
  xdotool('click', 1);
  xdotool('key', 'End');
  await sleep(1000);
  xdotool('mousemove', '--window', window, button[0], button[1]);
  xdotool('click', 1);

  const question = await nextDialog('Vostrel');
  assert.deepEqual(question.dialog.texts, ['Этот браузер не умеет писать прямо в папку.\nСкачать обновлённый data.db файлом?\n\nСовет: откройте страницу в Microsoft Edge.']);
  await keys(question.id, ['key', 'Return']);

  const open = await nextDialog('Открыть файл');
  await choosePath(open.id, source);
}

// The next save dialog offering a name of the page's not offered before;
// answered with a path (saved there) or null (cancelled). Gives the name.
async function answerSave(offered, where) {
  const [dialog] = await until('a save dialog', async () => {
    const found = a11y(env, 'dialogs').filter((d) => d.title === 'Сохранить файл'
      && d.entries.some((e) => e.startsWith('data.db') && !offered.includes(e)));
    return found.length ? found : null;
  }, 30000);
  const id = await until('its window', async () => visibleWindows('^Сохранить файл$')[0]);
  const name = dialog.entries.find((e) => e.startsWith('data.db'));
  offered.push(name);
  // Nothing is told while a save is still open.
  assert.deepEqual(a11y(env, 'dialogs').filter((d) => d.title === 'Vostrel'), []);
  if (where === null) {
    await keys(id, ['key', 'Escape']);
  } else {
    await keys(id, ['key', 'ctrl+a'], ['type', '--delay', '20', path.join(where, name)]);
    await sleep(300);
    await keys(id, ['key', 'Return']);
  }
  await until('the save dialog to close', async () => !visibleWindows('^Сохранить файл$').includes(id));
  return name;
}

// The program's closing message, answered; gives its texts.
async function closingMessage() {
  const done = await nextDialog('Vostrel');
  await keys(done.id, ['key', 'Return']);
  return done.dialog.texts;
}

test('the download road in the real window: the question, the file chooser, two saves in order, then the message', async () => {
  const saved = path.join(copy.dir, 'saved');
  mkdirSync(saved);
  await startWriting();

  // The backup is offered first, the new file second, each under the name
  // the page gives; both are saved into the folder the test says. Only then
  // is the result told.
  const names = [];
  await answerSave(names, saved);
  await answerSave(names, saved);
  assert.match(names[0], /^data\.db\.backup_\d{8}_\d{6}$/);
  assert.equal(names[1], 'data.db');
  assert.deepEqual(await closingMessage(), ['Готово! Добавлено: 1\nПропущено дублей: 1\n\nСкачаны 2 файла:\n• data.db — новый (замените им …\\ControlConfig…\\data\\data.db)\n• data.db.backup_… — резервная копия.']);

  assert.deepEqual(readdirSync(saved).sort(), [names[1], names[0]].sort());
  assert.ok(readFileSync(path.join(saved, names[0])).equals(old), 'the backup is the old file');
  const written = JSON.parse(run(PYTHON, [CONTROL_DB, 'look', path.join(saved, 'data.db')], { encoding: 'utf8' }));
  assert.equal(written.integrity, 'ok');
  assert.deepEqual(written.formulas, [[3, 'integer', F1, 0], [3, 'integer', F2, 0]]);
  await stopProgram();
});

test('a backup not saved: the new data.db is not offered, and the user is told the database is unchanged', async () => {
  await startWriting();
  await answerSave([], null);
  assert.deepEqual(await closingMessage(), ['Резервная копия не сохранена, поэтому новый data.db не записан. База не изменена.']);
  // No second save dialog follows.
  await sleep(1500);
  assert.deepEqual(visibleWindows('^Сохранить файл$'), []);
  await stopProgram();
});

test('the new data.db saved into a read-only folder: its failure is told with where the backup went', async (t) => {
  if (!readOnly) {
    t.skip('no read-only folder can be made here (root without the right to mount)');
    return;
  }
  const saved = path.join(copy.dir, 'saved-backup');
  mkdirSync(saved);
  await startWriting();
  const names = [];
  await answerSave(names, saved);
  await answerSave(names, readOnly);
  const [text] = await closingMessage();
  const backup = path.join(saved, names[0]);
  const match = /^Новый data\.db не сохранён: (.+)\n\nРезервная копия сохранена: (.+)$/s.exec(text);
  assert.ok(match, text);
  // The system's words for a place that cannot be written.
  assert.match(match[1], /read-only|only|permission|только для чтения|доступ/i);
  assert.equal(match[2], backup);
  assert.ok(readFileSync(backup).equals(old), 'the backup is the old file');
  assert.deepEqual(readdirSync(readOnly), []);
  await stopProgram();
});
