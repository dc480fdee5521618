// The cause-and-effect matrix exported from the real window: the page's
// download becomes the program's save dialog, the workbook is written by
// the writer the page loads at the press, and a spreadsheet reader
// (openpyxl) finds every cell. The program runs on its own, as an automated
// web view never shows its save dialogs; the site is stored in a first,
// automated run.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync as run } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import {
  PYTHON, HERE, isolatedCopy, until, sleep, xdotool, visibleWindows, sessionBus, accessibleEnv, a11y, Driven, waitExit, xwin,
  typeIntoDialog,
} from './program.mjs';

const READ_XLSX = path.resolve(HERE, '../page/read_xlsx.py');
const F1 = '01203001010100=01203010050100';
const F2 = '01203001010100x01203002030100=0120301005011E';
const DEVICES = [
  { name: 'Дым 1', ppkp: '01', shs: '2', zone: '03', addr: '001', type: '01', id: 'd1' },
  { name: 'Сирена «Север»', ppkp: '01', shs: '2', zone: '03', addr: '010', type: '05', id: 'd2' },
];

let bus;
let copy;
let env;
let program;
let button;
// The matrix's corner as core gives it (its sentence is core's to test).
let corner;
before(async () => {
  bus = await sessionBus();
  copy = isolatedCopy();
  env = accessibleEnv(copy, bus);
  const seeding = new Driven(copy, env);
  await seeding.open();
  await seeding.seed({ devices: DEVICES, formulas: [F1, F2] });
  await until('the page with the list', async () => (await seeding.run(
    `return document.documentElement.dataset.state === 'ready' && typeof core === 'object' && core.formulas().length`)) === 2);
  corner = await seeding.run('return core.ceMatrix().corner');
  assert.ok(corner);
  button = await seeding.run(`window.scrollTo(0, 1e6); const r = document.getElementById('btnCeExport').getBoundingClientRect();
                              return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)]`);
  await seeding.close();
});
after(async () => {
  if (program) {
    program.kill();
    await waitExit(program);
  }
  bus?.stop();
});

async function keys(id, ...sequence) {
  xdotool('windowfocus', '--sync', id);
  await sleep(200);
  for (const k of sequence) xdotool(...k);
}

test('the matrix saved from the real window through its save dialog, read back cell by cell', async () => {
  const saved = path.join(copy.dir, 'saved');
  mkdirSync(saved);
  program = spawn(copy.exe, [], { env, stdio: 'ignore' });
  const window = await until('the window', async () => visibleWindows('^Vostrel$')[0]);
  await until('the page on screen', async () => xwin('pixels', window, '500,40')[0] === '#d0021b', 60000);
  xdotool('mousemove', '--window', window, 985, 300);
  xdotool('click', 1);
  xdotool('key', 'End');
  await sleep(1000);
  xdotool('mousemove', '--window', window, button[0], button[1]);
  xdotool('click', 1);

  const name = 'Без названия — матрица.xlsx';
  await until('the save dialog offering the workbook', async () => a11y(env, 'dialogs')
    .some((d) => d.title === 'Сохранить файл' && d.entries.includes(name)) || null, 30000);
  const id = await until('its window', async () => visibleWindows('^Сохранить файл$')[0]);
  const file = path.join(saved, 'матрица.xlsx');
  await typeIntoDialog(env, id, 'Сохранить файл', file);
  await sleep(300);
  await keys(id, ['key', 'Return']);
  await until('the save dialog to close', async () => !visibleWindows('^Сохранить файл$').includes(id));
  const book = await until('the workbook written', async () => {
    try {
      return JSON.parse(run(PYTHON, [READ_XLSX, file], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));
    } catch {
      return null;
    }
  }, 15000);
  assert.deepEqual(book.sheets.map((s) => s.name), ['Причины и следствия', 'Формулы', 'Обозначения']);
  const [matrix] = book.sheets;
  assert.equal(matrix.rows[1][0], 'Без названия', 'the site heads the matrix');
  assert.match(matrix.rows[2][0], /^Редакция 1 от \d\d\.\d\d\.\d{4}$/);
  assert.deepEqual(matrix.rows.slice(6), [
    [corner, 'Код', 'Сирена «Север»'],
    [null, null, '0120301005'],
    ['Дым 1', '0120300101', 'вкл (ф.1); вкл 30 с (И, ф.2)'],
    ['ИПР зона 03 адр 002', '0120300203', 'вкл 30 с (И, ф.2)'],
  ]);
  assert.equal(matrix.freeze, 'C9');
  assert.deepEqual([matrix.setup.orientation, matrix.setup.fitToWidth, matrix.setup.titleRows, matrix.setup.titleColumns],
    ['landscape', 1, '$7:$8', '$A:$B'], 'it prints');
  assert.deepEqual(book.sheets[1].rows.map((r) => r[1]), ['Формула', F1, F2]);
});
