// The report as a PDF from the real window: made by the writer the page
// loads at the press (in a worker of WebKitGTK's), saved through the
// program's save dialog, read back with poppler's pdfinfo and pdftotext,
// then opened, when the user says so, with the system's program for PDF
// files (one of the test's own, registered in the copy's own XDG folders).
// The program runs on its own, as an automated web view never shows its
// save dialogs; the site is stored in a first, automated run.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync as run } from 'node:child_process';
import { mkdirSync, writeFileSync, readFileSync, existsSync } from 'node:fs';
import path from 'node:path';
import {
  isolatedCopy, until, sleep, xdotool, visibleWindows, sessionBus, accessibleEnv, a11y, Driven, waitExit, xwin, typeIntoDialog,
} from './program.mjs';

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
let opened;
before(async () => {
  bus = await sessionBus();
  copy = isolatedCopy();
  env = accessibleEnv(copy, bus);
  // The system's program for PDF files, in this copy's own folders: it
  // writes down the file it was handed.
  opened = path.join(copy.dir, 'opened.txt');
  const apps = path.join(env.XDG_DATA_HOME, 'applications');
  mkdirSync(apps, { recursive: true });
  mkdirSync(env.XDG_CONFIG_HOME, { recursive: true });
  const viewer = path.join(copy.dir, 'viewer.sh');
  writeFileSync(viewer, `#!/bin/sh\nprintf '%s' "$1" > '${opened}'\n`, { mode: 0o755 });
  writeFileSync(path.join(apps, 'vostrel-test-viewer.desktop'),
    `[Desktop Entry]\nType=Application\nName=Viewer\nExec=${viewer} %f\nMimeType=application/pdf;\nNoDisplay=true\n`);
  writeFileSync(path.join(env.XDG_CONFIG_HOME, 'mimeapps.list'), '[Default Applications]\napplication/pdf=vostrel-test-viewer.desktop\n');

  const seeding = new Driven(copy, env);
  await seeding.open();
  await seeding.seed({ devices: DEVICES, formulas: [F1, F2] });
  await until('the page with the list', async () => (await seeding.run(
    `return document.documentElement.dataset.state === 'ready' && typeof core === 'object' && core.formulas().length`)) === 2);
  button = await seeding.run(`window.scrollTo(0, 1e6); const r = document.getElementById('btnPdfReport').getBoundingClientRect();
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

test('the report made in the real window, saved through its dialog, read back, and opened when the user says so', async () => {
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

  const name = 'Без названия — отчёт.pdf';
  await until('the save dialog offering the report', async () => a11y(env, 'dialogs')
    .some((d) => d.title === 'Сохранить файл' && d.entries.includes(name)) || null, 60000);
  const id = await until('its window', async () => visibleWindows('^Сохранить файл$')[0]);
  const file = path.join(saved, 'Школа — отчёт.pdf');
  await typeIntoDialog(env, id, 'Сохранить файл', file);
  await sleep(300);
  await keys(id, ['key', 'Return']);
  await until('the save dialog to close', async () => !visibleWindows('^Сохранить файл$').includes(id));

  // Asked whether to open it: yes.
  const asked = await until('the question', async () => a11y(env, 'dialogs').find((d) => d.title === 'Vostrel'), 30000);
  assert.ok(asked.texts.includes('Открыть файл?'), asked.texts.join(' | '));
  const question = await until('its window', async () => visibleWindows('^Vostrel$').find((w) => w !== window));
  await keys(question, ['key', 'Return']);
  assert.equal(await until('the viewer handed the file', async () => (existsSync(opened) ? readFileSync(opened, 'utf8') : null), 20000), file);

  const info = run('pdfinfo', [file], { encoding: 'utf8' });
  assert.match(info, /Page size:\s+595\.2\d x 841\.8\d pts \(A4\)/);
  assert.match(info, /Title:\s+Отчёт по объекту — Dahua АПС — Без названия/);
  const text = run('pdftotext', ['-layout', '-enc', 'UTF-8', file, '-'], { encoding: 'utf8' });
  const pages = text.split('\f').slice(0, -1);
  assert.ok(pages.length >= 1);
  pages.forEach((p, i) => assert.match(p, new RegExp(`стр\\. ${i + 1} из ${pages.length}`)));
  for (const line of ['Без названия', 'Редакция 1 от', 'Сводка', 'Устройства (2)', 'Сирена «Север»', 'Формулы связей (2)', F1]) {
    assert.ok(text.includes(line), line);
  }
});
