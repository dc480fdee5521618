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
import { mkdirSync, readFileSync, readdirSync } from 'node:fs';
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
before(async () => {
  bus = await sessionBus();
  copy = isolatedCopy();
  env = accessibleEnv(copy, bus);
});
after(async () => {
  if (program) {
    program.kill();
    await waitExit(program);
  }
  bus?.stop();
});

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

test('the download road in the real window: the question, the file chooser, two saves in order, the message', async () => {
  const work = path.join(copy.dir, 'work');
  const saved = path.join(copy.dir, 'saved');
  mkdirSync(work);
  mkdirSync(saved);
  const source = path.join(work, 'data.db');
  run(PYTHON, [CONTROL_DB, 'make', source], {
    input: `create table ControlInfo (ControlID, ControlName);
            create table LinkageFormulaListInfo (ID integer primary key, ControlID, LinkageFormula text, GasLinkage integer);
            insert into ControlInfo values (3, 'Прибор 1');
            insert into LinkageFormulaListInfo (ControlID, LinkageFormula, GasLinkage) values (3, '${F1}', 0);`,
  });
  const old = readFileSync(source);

  // The list stored, and where the button is once the page is scrolled to
  // its end.
  const seeding = new Driven(copy, env);
  await seeding.open();
  await seeding.run(`localStorage.setItem('dahua_formulas_v1', JSON.stringify(arguments[0])); location.reload()`, [F1, F2]);
  await until('the page with the list', async () => (await seeding.run(
    `return document.documentElement.dataset.state === 'ready' && typeof core === 'object' && core.formulas().length`)) === 2);
  const [x, y] = await seeding.run(`window.scrollTo(0, 1e6); const r = document.getElementById('btnDb').getBoundingClientRect();
                                    return [Math.round(r.x + 30), Math.round(r.y + r.height / 2)]`);
  await seeding.close();

  program = spawn(copy.exe, [], { env, stdio: 'ignore' });
  const window = await until('the window', async () => visibleWindows('^Vostrel$')[0]);
  await until('the page on screen', async () => xwin('pixels', window, '500,40')[0] === '#d0021b', 60000);
  // Into the page beside the cards, to its end, onto the button.
  xdotool('mousemove', '--window', window, 985, 300);
  xdotool('click', 1);
  xdotool('key', 'End');
  await sleep(1000);
  xdotool('mousemove', '--window', window, x, y);
  xdotool('click', 1);

  const question = await nextDialog('Vostrel');
  assert.deepEqual(question.dialog.texts, ['Этот браузер не умеет писать прямо в папку.\nСкачать обновлённый data.db файлом?\n\nСовет: откройте страницу в Microsoft Edge.']);
  await keys(question.id, ['key', 'Return']);

  const open = await nextDialog('Открыть файл');
  await choosePath(open.id, source);

  // The message and the save dialogs come up together; the user reads the
  // message a while before closing it, then saves.
  const done = await nextDialog('Vostrel');
  assert.deepEqual(done.dialog.texts, ['Готово! Добавлено: 1\nПропущено дублей: 1\n\nСкачаны 2 файла:\n• data.db — новый (замените им …\\ControlConfig…\\data\\data.db)\n• data.db.backup_… — резервная копия.']);
  await sleep(3000);
  await keys(done.id, ['key', 'Return']);

  // The backup is offered first, the new file second, each under the name
  // the page gives; both are saved into the folder the test says.
  const names = [];
  for (let i = 0; i < 2; i += 1) {
    // The dialog with a name of the page's in its name field: the next one,
    // not the one just answered while it closes.
    const [dialog] = await until('a save dialog', async () => {
      const found = a11y(env, 'dialogs').filter((d) => d.title === 'Сохранить файл'
        && d.entries.some((e) => e.startsWith('data.db') && !names.includes(e)));
      return found.length ? found : null;
    }, 30000);
    const id = await until('its window', async () => visibleWindows('^Сохранить файл$')[0]);
    const name = dialog.entries.find((e) => e.startsWith('data.db'));
    names.push(name);
    await keys(id, ['key', 'ctrl+a'], ['type', '--delay', '20', path.join(saved, name)]);
    await sleep(300);
    await keys(id, ['key', 'Return']);
    await until('the save dialog to close', async () => !visibleWindows('^Сохранить файл$').includes(id));
  }
  assert.match(names[0], /^data\.db\.backup_\d{8}_\d{6}$/);
  assert.equal(names[1], 'data.db');

  await until('both files saved', async () => readdirSync(saved).filter((n) => !n.endsWith('.wkdownload')).length === 2);
  assert.deepEqual(readdirSync(saved).sort(), [names[1], names[0]].sort());
  assert.ok(readFileSync(path.join(saved, names[0])).equals(old), 'the backup is the old file');
  const written = JSON.parse(run(PYTHON, [CONTROL_DB, 'look', path.join(saved, 'data.db')], { encoding: 'utf8' }));
  assert.equal(written.integrity, 'ok');
  assert.deepEqual(written.formulas, [[3, 'integer', F1, 0], [3, 'integer', F2, 0]]);
});
