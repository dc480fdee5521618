// The working copy in the real window: kept by the shell as one file in the
// per-user data folder, a large site stored whole and shown whole, and
// unmarked, after the program is started again.
// VOSTREL_COPY_SIZE=DEVICES/FORMULAS sets the site's size (20000/40000).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { isolatedCopy, Driven, until, visibleWindows, geometry, xdotool } from './program.mjs';

const [DEVICES, FORMULAS] = (process.env.VOSTREL_COPY_SIZE || '20000/40000').split('/').map(Number);

let app;
let copy;
before(() => { copy = isolatedCopy(); });
after(async () => {
  await app?.close();
  // The web view's helper processes may still write their caches as the
  // program ends; a folder left behind is no failure of the program.
  try {
    rmSync(copy.dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  } catch {
    // left for the system's temporary folder
  }
});

const two = (n, w) => String(n).padStart(w, '0');

// A site of `devices` devices over panels, loops and zones, and `formulas`
// distinct formulas between them.
function bigSite(devices, formulas) {
  const list = [];
  for (let i = 0; i < devices; i += 1) {
    list.push({ name: `Устройство ${i + 1}`, ppkp: two(1 + (i % 4), 2), shs: String(1 + (Math.floor(i / 4) % 8)),
      zone: two(1 + (Math.floor(i / 32) % 99), 2), addr: two(1 + (Math.floor(i / 3168) % 250), 3),
      type: i % 5 === 0 ? '05' : '01', id: `d${i + 1}` });
  }
  const f = [];
  for (let i = 0; i < formulas; i += 1) {
    const a = list[i % devices];
    const b = list[(i * 7 + 1) % devices];
    f.push(`${a.ppkp}${a.shs}${a.zone}${a.addr}${a.type}0100=${b.ppkp}${b.shs}${b.zone}${two(i % 1000, 3)}050${i % 10}00`);
  }
  return { format: 'vostrel-site', version: 1, name: 'Большой объект', devices: list, formulas: f,
    saved: '2026-12-01T09:00:00+03:00' };
}

const shown = () => app.run(`return { devices: core.deviceCount(), formulas: core.formulas().length,
  first: core.devices()[0]?.name, last: core.formulas().at(-1), title: document.title,
  mark: !document.getElementById('siteMark').hidden, unread: document.getElementById('noticeCount').textContent,
  notices: [...document.querySelectorAll('#noticeList .notice-text')].map((n) => n.textContent) }`);

// The program's message box at a start (smaller than the window), answered
// as a user does, once it shows.
const answerStartBox = () => until('the message box at the start', async () => {
  const box = visibleWindows('^Vostrel$').find((w) => Number(geometry(w).WIDTH) < 900);
  if (!box) return null;
  xdotool('windowfocus', '--sync', box);
  xdotool('key', 'Return');
  return true;
}, 120000);

test(`a site of ${DEVICES} devices and ${FORMULAS} formulas is stored as one file and comes back whole and unmarked`, async () => {
  const site = bigSite(DEVICES, FORMULAS);
  const file = path.join(copy.dir, 'Большой объект.vostrel');
  writeFileSync(file, JSON.stringify(site));
  const copyFile = path.join(copy.env.XDG_DATA_HOME, 'com.kelvar.vostrel', 'working_copy.json');

  // Started with the file on its command line: the page opens it.
  app = new Driven(copy);
  app.args = [file];
  await app.open();
  await until('the site opened', async () => (await app.run('return core.deviceCount()')) === DEVICES, 120000);
  const stored = await until('the working copy written', async () => {
    if (!existsSync(copyFile)) return null;
    const texts = JSON.parse(readFileSync(copyFile, 'utf8')).texts;
    const record = JSON.parse(texts.dahua_site ?? '{}');
    return record.name === site.name && record.clean === true ? texts : null;
  }, 120000);
  assert.deepEqual(JSON.parse(stored.dahua_devices_v1), site.devices);
  assert.deepEqual(JSON.parse(stored.dahua_formulas_v1), site.formulas);
  assert.ok(stored.dahua_commit_v1, 'with its commit record');
  // The web view's store holds none of it.
  assert.equal(await app.run(`return localStorage.getItem('dahua_devices_v1') ?? localStorage.getItem('dahua_site')`), null);

  // Started again, with nothing on the command line.
  await app.end();
  app.args = [];
  await app.start();
  const again = await shown();
  assert.deepEqual(again, {
    devices: DEVICES, formulas: FORMULAS, first: 'Устройство 1', last: site.formulas.at(-1),
    title: 'Большой объект — Vostrel · Dahua АПС', mark: false, unread: '0', notices: [],
  });
});

// The shell refusing the write (the file's name taken by a folder, which no
// rename replaces): told once in Russian with the system's words, and the
// next start says what the copy lacks and marks the site unsaved.
test('a write the shell could not make is told and the next start marks the site', async () => {
  const copyFile = path.join(copy.env.XDG_DATA_HOME, 'com.kelvar.vostrel', 'working_copy.json');
  const before = readFileSync(copyFile, 'utf8');
  // Runs in the page, as the shell sees it: the file gone and its name a folder.
  await app.run(`window.__told = []; window.alert = (text) => window.__told.push(String(text));`);
  const { renameSync, mkdirSync } = await import('node:fs');
  renameSync(copyFile, `${copyFile}.aside`);
  mkdirSync(copyFile);
  await app.run(`window.addFormulas(['01101001010100=01101002050100'])`);
  const told = await until('the refusal told', async () => {
    const t = await app.run('return window.__told');
    return t.length ? t : null;
  });
  assert.equal(told.length, 1);
  assert.match(told[0], /^Рабочая копия не сохранена: запись не удалась \(.+\)\. Не сохранено: список формул, сведения об объекте/);
  assert.equal(await app.run(`return document.title`), '• Большой объект — Vostrel · Dahua АПС');

  // The folder makes way for the copy as it stood before the change.
  const { rmdirSync } = await import('node:fs');
  await app.end();
  rmdirSync(copyFile);
  renameSync(`${copyFile}.aside`, copyFile);
  assert.equal(readFileSync(copyFile, 'utf8'), before);
  // The start tells it in the program's message box.
  const answered = answerStartBox();
  await app.start();
  await answered;
  const again = await shown();
  assert.equal(again.formulas, FORMULAS, 'the copy as it was before the change');
  assert.equal(again.title, '• Большой объект — Vostrel · Dahua АПС');
  assert.equal(again.mark, true);
  assert.equal(again.unread, '1');
  await app.run(`document.getElementById('btnNotices').click()`);
  assert.deepEqual((await shown()).notices, ['Рабочая копия не была сохранена полностью: список формул, сведения об объекте '
    + '(имя, файл, отметка о сохранении). Сохраните объект в файл.']);
});

// A file in its place that is no working copy: told at the start, and its
// text kept in the next copy the program writes.
test('a working-copy file that is no working copy is told and its text kept', async () => {
  const copyFile = path.join(copy.env.XDG_DATA_HOME, 'com.kelvar.vostrel', 'working_copy.json');
  await app.end();
  writeFileSync(copyFile, 'не рабочая копия');
  const answered = answerStartBox();
  await app.start();
  await answered;
  assert.deepEqual(await app.run('return [core.deviceCount(), core.formulas().length]'), [0, 0]);
  const kept = await until('the copy written again', async () => {
    const texts = JSON.parse(readFileSync(copyFile, 'utf8')).texts;
    return texts?.working_copy_unreadable ?? null;
  });
  assert.equal(kept, 'не рабочая копия');
  await app.run(`document.getElementById('btnNotices').click()`);
  assert.deepEqual((await shown()).notices, ['Файл рабочей копии не прочитан: это не рабочая копия программы. Работа '
    + 'начата с пустыми списками; текст файла оставлен в новой рабочей копии под ключом «working_copy_unreadable».']);
});
