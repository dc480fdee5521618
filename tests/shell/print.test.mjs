// The report button in the real window: the web view's print dialog opens
// over the program, the program keeps answering, cancelling the dialog
// changes nothing, and printing puts the site's report on paper (a file).
// WebKit's automation (WebDriver) never opens a print dialog, so the press
// itself is made in a program started plainly and driven by mouse and keys
// alone; WebDriver prepares the site before and reads the state after, in
// the same per-user folders.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import {
  SHOTS, sleep, isolatedCopy, until, visibleWindows, waitExit, xdotool, xwin, sessionBus, accessibleEnv,
  a11y, Driven, askedToClose,
} from './program.mjs';

let bus, copy, env;

before(async () => {
  bus = await sessionBus();
  copy = isolatedCopy();
  env = accessibleEnv(copy, bus);
});

after(() => bus?.stop());

// The working state as core holds it after a start.
const STATE = `return JSON.stringify({ devices: core.devices(), formulas: core.formulas() })`;

// Where the buttons stand in the window once the page is scrolled to its
// end: the same for every start with the same stored state.
const AT_END = `window.scrollTo(0, document.documentElement.scrollHeight);
  const at = (id) => { const r = document.getElementById(id).getBoundingClientRect();
                       return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)]; };
  return { report: at('btnReport'), schema: at('btnSchema'), testSheet: at('btnTestSheet') };`;

async function withDriven(work) {
  const app = new Driven(copy, env);
  await app.open();
  try {
    return await work(app);
  } finally {
    await app.close();
  }
}

function shot(id, name) {
  const file = path.join(SHOTS || copy.dir, name);
  xwin('shot', id, file);
  return readFileSync(file);
}

// Stores the site, starts the page on it, and gives the working state as
// core holds it, where the buttons stand, and the test sheet's and the
// report's own texts as core makes them for the site (its sentences are
// core's to test; these tests find them on paper).
const seeded = (devices, formulas) => withDriven(async (app) => {
  await app.seed({ devices, formulas });
  const texts = await app.run(`const s = core.testSheet(), r = core.objectReport();
    return { sheet: s.title, lastSigner: s.signers.at(-1), report: r.title, devices: r.devicesHeading, formulas: r.formulasHeading }`);
  assert.ok(Object.values(texts).every(Boolean), JSON.stringify(texts));
  return { before: await app.run(STATE), buttons: await app.run(AT_END), texts };
});

// Starts the program plainly (in `dir`, when given, which is its home as
// well: where a printer that prints to a file puts the file), presses the
// report button as a user does, and waits for the print dialog over the main
// window.
async function openPrintDialog(buttons, dir = null, press = buttons.report) {
  const program = spawn(copy.exe, [], dir ? { env: { ...env, HOME: dir }, cwd: dir, stdio: 'ignore' } : { env, stdio: 'ignore' });
  const exited = waitExit(program);
  const [main] = await until('the main window', async () => {
    const ids = visibleWindows('^Vostrel$');
    return ids.length ? ids : null;
  });
  await until('the page on screen', async () => xwin('pixels', main, '500,40')[0] === '#d0021b', 60000);
  // Into the page beside the cards, then to its end, as a user scrolls.
  xdotool('mousemove', '--window', main, 985, 300);
  xdotool('click', 1);
  xdotool('key', 'End');
  await sleep(1000);
  assert.deepEqual(a11y(env, 'dialogs'), []);
  xdotool('mousemove', '--window', main, ...press);
  xdotool('click', 1);
  const [dialog] = await until('the print dialog', async () => {
    const found = a11y(env, 'dialogs');
    return found.length ? found : null;
  }, 60000);
  const id = await until('the print dialog\'s window', async () => visibleWindows('.').find((w) => w !== main
    && xwin('hints', w).transientFor === parseInt(main, 10)));
  return { program, exited, main, dialog, id };
}

const DEVICES = [
  { name: 'Дым <1>', ppkp: '01', shs: '2', zone: '03', addr: '001', type: '01', id: 'd1' },
  { name: 'Опов 1', ppkp: '01', shs: '2', zone: '03', addr: '002', type: '05', id: 'd2' },
];

test('the report opens the print dialog, the program stays responsive, and cancelling changes nothing', async () => {
  const { before: stateBefore, buttons } = await seeded(DEVICES, ['01203001010100=01203002050100']);
  assert.equal(JSON.parse(stateBefore).formulas.length, 1);

  const { program, exited, main, dialog, id } = await openPrintDialog(buttons);
  try {
    if (SHOTS) xwin('shot', id, path.join(SHOTS, 'print-dialog.png'));
    assert.deepEqual(xwin('hints', id), { transientFor: parseInt(main, 10), modal: true }, 'modal to the main window');
    assert.ok(dialog.buttons.length >= 2, `the print dialog offers its choices: ${JSON.stringify(dialog.buttons)}`);

    // Escape is the dialog's cancel; the program hears it and goes on.
    xdotool('windowfocus', '--sync', id);
    xdotool('key', 'Escape');
    await until('the dialog to close', async () => a11y(env, 'dialogs').length === 0);
    assert.equal(program.exitCode, null, 'still running');

    // Still answering: the schema button draws into the page.
    const plain = shot(main, 'print-after-cancel.png');
    xdotool('mousemove', '--window', main, ...buttons.schema);
    xdotool('click', 1);
    await until('the schema drawn', async () => !shot(main, 'print-schema.png').equals(plain));

    // A normal close still ends it with 0.
    let result = 'still running';
    exited.then((r) => { result = r; });
    await askedToClose(main, () => result !== 'still running');
    assert.deepEqual(result, { code: 0, signal: null });
  } finally {
    if (program.exitCode === null) program.kill('SIGKILL');
  }

  assert.equal(await withDriven((app) => app.run(STATE)), stateBefore, 'nothing of the working state changed');
});

// The report is written as printing starts (the web view's "beforeprint"):
// what reaches the paper is the site as it stands, every device and
// formula, names as plain text.
// Chooses the printer to a file in the open print dialog by keys (GTK's own
// name for it, in Russian as the whole dialog; the tests print nowhere
// else) and prints; gives the printed file's lines once they hold `mark`.
async function printToFile(id, dir, mark) {
  const FILE_PRINTER = 'Печатать в файл';
  xdotool('windowfocus', '--sync', id);
  for (let k = 0; k < 8 && !a11y(env, 'selected').includes(FILE_PRINTER); k++) {
    xdotool('key', 'Down');
    await sleep(300);
  }
  if (!a11y(env, 'selected').includes(FILE_PRINTER)) {
    xdotool('key', 'Escape');
    assert.fail(`the print dialog offers no "${FILE_PRINTER}"`);
  }
  xdotool('key', 'Return');
  const text = await until('the printed file', async () => {
    const file = readdirSync(dir).find((n) => n.endsWith('.pdf'));
    if (!file) return null;
    try {
      const out = execFileSync('pdftotext', ['-layout', path.join(dir, file), '-'], { encoding: 'utf8' });
      return out.includes(mark) ? out : null;
    } catch {
      return null; // not written whole yet
    }
  }, 60000);
  return text.split('\n').map((l) => l.trim().replace(/\s+/g, ' ')).filter(Boolean);
}

// The test sheet's button chooses what printing writes, also where the web
// view lays the page out for printing after print() has returned.
test('printing the test sheet from the real window puts each cause and its effects on paper', async () => {
  const formulas = ['01203001010100=0120300205010A'];
  const { buttons, texts } = await seeded(DEVICES, formulas);
  const dir = mkdtempSync(path.join(copy.dir, 'sheet-'));
  const { program, id } = await openPrintDialog(buttons, dir, buttons.testSheet);
  try {
    const lines = await printToFile(id, dir, texts.lastSigner);
    assert.equal(lines[0], texts.sheet);
    assert.match(lines[1], /^Без названия · \d\d\.\d\d\.\d{4}$/);
    // The columns' names may take two lines in a narrower column.
    assert.deepEqual(lines.slice(2, 4), ['Формула 1', 'Причина: Дым <1> (0120300101)'], lines.join('\n'));
    assert.ok(lines.some((l) => /^Следствие Код Действие .*Условие Формула Проверено Замечание$/.test(l)), lines.join('\n'));
    assert.ok(lines.includes('Опов 1 0120300205 вкл 10 1'), lines.join('\n'));
    assert.equal(lines.at(-1), `${texts.lastSigner} подпись фамилия, инициалы дата`);
    await until('the dialog to close', async () => a11y(env, 'dialogs').length === 0);
  } finally {
    if (program.exitCode === null) program.kill('SIGKILL');
  }
});

test('printing the report from the real window puts the site on paper', async () => {
  const formulas = ['01203001010100=01203002050100', '01203***010100=01203002050100'];
  const module = { name: 'Модуль & <b>', ppkp: '01', shs: '2', zone: '04', addr: '003', type: '08', id: 'd3' };
  const { buttons, texts } = await seeded([...DEVICES, module], formulas);
  const dir = mkdtempSync(path.join(copy.dir, 'print-'));
  const { program, id } = await openPrintDialog(buttons, dir);
  try {
    const lines = await printToFile(id, dir, texts.formulas);
    assert.deepEqual(lines, [
      texts.report, `Объект: Без названия · напечатано ${new Date().toLocaleDateString('ru-RU')}`, texts.devices, '# Имя Код Зона Тип',
      '1 Дым <1> 0120300101 03 дымовой', '2 Опов 1 0120300205 03 оповещатель', '3 Модуль & <b> 0120400308 04 08',
      texts.formulas, `1. ${formulas[0]}`, 'Дым <1> → Опов 1', `2. ${formulas[1]}`,
      'дымовой зона 03 адр ∗∗∗ → Опов 1',
    ]);
    await until('the dialog to close', async () => a11y(env, 'dialogs').length === 0);
    assert.equal(program.exitCode, null, 'still running');
  } finally {
    if (program.exitCode === null) program.kill('SIGKILL');
  }
});
