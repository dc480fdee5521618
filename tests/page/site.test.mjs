// The site as a file in Chromium: save as (a download here, where the test
// has no save picker), open through the chooser, the unsaved mark in the
// title, the question before unsaved changes are left, every kind of file
// that is refused, the recent files, and files dropped on the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser } from './browser.mjs';
import { startWith, device, stateOf, afterFrame, ready } from './helpers.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
let browser;
let dir;
before(async () => {
  browser = await openBrowser();
  dir = mkdtempSync(path.join(tmpdir(), 'vostrel-site-'));
});
after(async () => { await browser?.close(); });

const F1 = '01203001010100=01203002050100';
const F2 = '01203001010100=01203003050100';
const D1 = device('d1', 'Датчик', '03', '001', '01');
const D2 = device('d2', 'Оповещатель', '03', '002', '05');

const siteText = (over = {}) => JSON.stringify({
  format: 'vostrel-site', version: 1, name: 'Школа №5', devices: [device('d7', 'Из файла', '04', '001', '01')],
  formulas: [F2], saved: '2026-12-01T09:00:00+03:00', ...over,
});
const asFile = (text, name = 'Школа.vostrel') => ({ name, mimeType: 'application/json', buffer: Buffer.from(text) });
const SITE_HEAD = '{"format":"vostrel-site","version":1,';

// Starts the page without a save picker, so Save As is a download.
async function start(lists) {
  const opened = await startWith(browser, lists);
  await opened.page.evaluate(() => { delete window.showSaveFilePicker; });
  return opened;
}

// The message boxes and questions of the web view, answered OK.
function messages(page) {
  const seen = [];
  page.on('dialog', async (d) => { seen.push(d.message()); await d.accept(); });
  return seen;
}

async function until(condition, ms = 10000) {
  for (const end = Date.now() + ms; !condition(); await new Promise((r) => setTimeout(r, 20))) {
    if (Date.now() > end) throw new Error('timed out');
  }
}

const titleOf = (page) => page.evaluate(() => document.title);

async function saveAsDownload(page, trigger = () => page.click('#btnSiteSaveAs')) {
  const [download] = await Promise.all([page.waitForEvent('download'), trigger()]);
  const file = path.join(dir, `${Date.now()}-${download.suggestedFilename()}`);
  await download.saveAs(file);
  return { name: download.suggestedFilename(), json: JSON.parse(readFileSync(file, 'utf8')) };
}

async function openFile(page, text, name) {
  await page.setInputFiles('#fileSite', asFile(text, name));
  await afterFrame(page);
}

test('titles: the program\'s own on a fresh start, the site\'s once named, with the unsaved mark until saved', async () => {
  const { page, errors } = await start({ devices: [D1], formulas: [F1] });
  assert.equal(await titleOf(page), 'Vostrel · Dahua АПС');
  assert.equal(await page.evaluate(() => $('siteName').placeholder), 'Без названия');
  assert.deepEqual(await page.evaluate(() => ['btnSiteNew', 'btnSiteOpen', 'btnSiteSave', 'btnSiteSaveAs', 'btnSiteRecent']
    .map((id) => $(id).textContent)), ['Новый', 'Открыть…', 'Сохранить', 'Сохранить как…', 'Недавние']);
  await page.fill('#siteName', 'Школа №5');
  assert.equal(await titleOf(page), '• Школа №5 — Vostrel · Dahua АПС');

  const saved = await saveAsDownload(page);
  assert.equal(saved.name, 'Школа №5.vostrel');
  assert.equal(saved.json.format, 'vostrel-site');
  assert.equal(saved.json.version, 1);
  assert.equal(saved.json.name, 'Школа №5');
  assert.deepEqual(saved.json.devices, [D1]);
  assert.deepEqual(saved.json.formulas, [F1]);
  assert.match(saved.json.saved, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$/);
  assert.equal(await titleOf(page), 'Школа №5 — Vostrel · Dahua АПС');

  // A change marks it; undoing the change takes the mark away again.
  await page.evaluate(() => window.addFormulas(['01203001010100=01203009050100']));
  assert.equal(await titleOf(page), '• Школа №5 — Vostrel · Dahua АПС');
  await page.click('#btnUndo');
  assert.equal(await titleOf(page), 'Школа №5 — Vostrel · Dahua АПС');

  // The site, its name and its clean state outlive a restart.
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  assert.equal(await titleOf(page), 'Школа №5 — Vostrel · Dahua АПС');
  assert.equal(await page.inputValue('#siteName'), 'Школа №5');
  assert.deepEqual(errors, []);
});

test('open replaces both lists, starts a fresh undo history and stores them; Ctrl+S saves what was opened', async () => {
  const { page, errors } = await start({ devices: [D1, D2], formulas: [F1] });
  await page.evaluate(() => window.addFormulas(['01203001010100=01203009050100']));
  assert.ok((await stateOf(page)).steps > 0);
  const asked = messages(page);
  await page.click('#btnSiteOpen').catch(() => {});
  // The lists changed since the last save: the question comes first.
  await page.waitForSelector('#saveAsk[open]');
  assert.equal(await page.textContent('#saveAskText'), 'Сохранить изменения в «Без названия»?');
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#saveAskNo')]);
  assert.equal(await chooser.element().evaluate((i) => [i.id, i.accept].join(' ')), 'fileSite .vostrel,.json');
  await chooser.setFiles(asFile(siteText({ zones: { '04': 'Подвал' } })));
  await afterFrame(page);
  const state = await stateOf(page);
  assert.deepEqual(state.devices, [device('d7', 'Из файла', '04', '001', '01')]);
  assert.deepEqual(state.formulas, [F2]);
  assert.equal(state.steps, 0);
  assert.equal(state.seq, 8);
  assert.deepEqual(JSON.parse(state.stored.devices), state.devices);
  assert.deepEqual(JSON.parse(state.stored.formulas), [F2]);
  assert.equal(await page.inputValue('#siteName'), 'Школа №5');
  assert.equal(await titleOf(page), 'Школа №5 — Vostrel · Dahua АПС');
  // Undo has nothing to take back across the opening.
  await page.click('#btnUndo');
  assert.deepEqual((await stateOf(page)).formulas, [F2]);

  // Saved again, the member a later version added is still there.
  const saved = await saveAsDownload(page, () => page.keyboard.press('Control+s'));
  assert.deepEqual(saved.json.zones, { '04': 'Подвал' });
  assert.deepEqual(saved.json.formulas, [F2]);
  assert.deepEqual(asked, []);
  assert.deepEqual(errors, []);
});

test('the question before unsaved changes are left: Отмена stays, Да saves first, a clean site is not asked about', async () => {
  const { page } = await start({ devices: [D1], formulas: [F1] });
  await page.fill('#siteName', 'Склад');
  await page.click('#btnSiteNew');
  await page.waitForSelector('#saveAsk[open]');
  assert.equal(await page.textContent('#saveAskText'), 'Сохранить изменения в «Склад»?');
  await page.keyboard.press('Escape');
  await afterFrame(page);
  assert.equal(await page.isVisible('#saveAsk'), false);
  assert.deepEqual((await stateOf(page)).devices, [D1], 'Отмена changes nothing');

  await page.click('#btnSiteNew');
  await page.waitForSelector('#saveAsk[open]');
  const saved = await saveAsDownload(page, () => page.click('#saveAskYes'));
  assert.equal(saved.name, 'Склад.vostrel');
  await afterFrame(page);
  const state = await stateOf(page);
  assert.deepEqual([state.devices, state.formulas, state.steps], [[], [], 0]);
  assert.equal(await titleOf(page), 'Vostrel · Dahua АПС');
  assert.equal(await page.inputValue('#siteName'), '');

  // Nothing to lose now: no question.
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Control+o')]);
  assert.ok(chooser);
  assert.equal(await page.isVisible('#saveAsk'), false);
});

test('files that are no site files are refused saying what is wrong, and nothing changes', async () => {
  const { page, errors } = await start({ devices: [D1], formulas: [F1] });
  await page.fill('#siteName', 'Мой');
  const seen = messages(page);
  const cases = [
    ['{"format":"vostrel-site",', 'это не текст JSON'],
    [JSON.stringify({ format: 'другой', version: 1 }), 'это не файл объекта Vostrel (формат "другой"'],
    [siteText({ version: 2 }), 'более новой версией программы (версия файла 2'],
    [siteText({ devices: [{ id: 'd1' }, 'd2'] }), 'устройство № 2 в списке — не запись'],
    [siteText({ formulas: [F1, 5] }), 'формула № 2 в списке — не текст'],
    // Its name in windows-1251: refused, rather than opened as "�����".
    [Buffer.concat([Buffer.from(`${SITE_HEAD}"name":"`), Buffer.from([0xd8, 0xea, 0xee, 0xeb, 0xe0]), Buffer.from('"}')]),
      'в нём есть байты не в кодировке UTF-8'],
    [`${SITE_HEAD}"zones":${'{"a":'.repeat(100000)}1${'}'.repeat(100000)}}`, 'значения вложены глубже 100 уровней'],
  ];
  for (const [text, why] of cases) {
    const n = seen.length;
    await openFile(page, text, 'плохой.vostrel');
    await until(() => seen.length > n);
    assert.ok(seen.at(-1).startsWith('Файл «плохой.vostrel» не открыт: '), seen.at(-1));
    assert.ok(seen.at(-1).includes(why), `${seen.at(-1)} / ${why}`);
  }
  assert.equal(seen.length, cases.length);
  const state = await stateOf(page);
  assert.deepEqual([state.devices, state.formulas], [[D1], [F1]]);
  assert.equal(await page.inputValue('#siteName'), 'Мой');
  assert.deepEqual(errors, []);
});

// A browser's save picker that hands out a file of the page's own private
// file system, which the test then changes as another program would.
async function withPrivatePicker(page) {
  await page.evaluate(() => {
    window.__picked = 0;
    window.__cancelPick = false;
    window.showSaveFilePicker = async ({ suggestedName }) => {
      window.__picked += 1;
      if (window.__cancelPick) throw new DOMException('cancelled', 'AbortError');
      return (await navigator.storage.getDirectory()).getFileHandle(suggestedName, { create: true });
    };
  });
}
const privateFile = (page, name) => page.evaluate(async (n) => {
  const file = await (await (await navigator.storage.getDirectory()).getFileHandle(n)).getFile();
  return file.text();
}, name);
const changeElsewhere = (page, name, text) => page.evaluate(async ([n, t]) => {
  const writable = await (await (await navigator.storage.getDirectory()).getFileHandle(n)).createWritable();
  await writable.write(t);
  await writable.close();
}, [name, text]);

test('Сохранить leaves a file another program changed unless told to overwrite it, offering Сохранить как… instead', async () => {
  const { page, errors } = await startWith(browser, { devices: [D1], formulas: [F1] });
  await withPrivatePicker(page);
  const asked = [];
  let answer = false;
  page.on('dialog', async (d) => { asked.push([d.type(), d.message()]); await (answer ? d.accept() : d.dismiss()); });
  await page.fill('#siteName', 'Школа');
  await page.click('#btnSiteSaveAs');
  await page.waitForFunction(() => document.title === 'Школа — Vostrel · Dahua АПС');
  const name = 'Школа.vostrel';
  assert.deepEqual(JSON.parse(await privateFile(page, name)).formulas, [F1]);
  const revision = async () => JSON.parse(await privateFile(page, name)).revision;
  assert.equal(await revision(), 1);

  // Unchanged: written without a question.
  await page.evaluate((f) => window.addFormulas([f]), F2);
  await page.click('#btnSiteSave');
  await page.waitForFunction(() => !document.title.startsWith('•'));
  assert.deepEqual(JSON.parse(await privateFile(page, name)).formulas, [F1, F2]);
  assert.deepEqual(asked, []);
  assert.equal(await revision(), 2);

  // Changed by another program: Нет leaves it and offers Сохранить как…
  // (cancelled here); the site stays unsaved.
  await changeElsewhere(page, name, 'другая программа');
  await page.evaluate(() => window.addFormulas(['01203001010100=01203009050100']));
  await page.evaluate(() => { window.__cancelPick = true; });
  const picked = await page.evaluate(() => window.__picked);
  await page.click('#btnSiteSave');
  await page.waitForFunction((n) => window.__picked === n + 1, picked);
  await afterFrame(page);
  const question = 'Файл «Школа.vostrel» изменён другой программой после открытия. Перезаписать его?';
  assert.deepEqual(asked, [['confirm', question]]);
  assert.equal(await privateFile(page, name), 'другая программа');
  assert.equal(await titleOf(page), '• Школа — Vostrel · Dahua АПС');

  // Да writes over it; the next save asks nothing, as the file is again what was written.
  answer = true;
  await page.click('#btnSiteSave');
  await page.waitForFunction(() => !document.title.startsWith('•'));
  assert.deepEqual(asked, [['confirm', question], ['confirm', question]]);
  assert.equal(JSON.parse(await privateFile(page, name)).formulas.length, 3);
  // The save that was cancelled raised nothing.
  assert.equal(await revision(), 3);
  await page.evaluate(() => window.addFormulas(['01203001010100=01203008050100']));
  await page.click('#btnSiteSave');
  await page.waitForFunction(() => !document.title.startsWith('•'));
  assert.equal(asked.length, 2);
  assert.equal(JSON.parse(await privateFile(page, name)).formulas.length, 4);
  assert.equal(await revision(), 4);
  // Saved again with nothing changed: the revision stays.
  await page.evaluate(() => { document.getElementById('toast').textContent = ''; });
  await page.click('#btnSiteSave');
  await page.waitForFunction(() => document.getElementById('toast').textContent !== '');
  assert.equal(await revision(), 4);
  assert.equal(await page.evaluate(() => core.siteState().revision), 4);
  assert.deepEqual(errors, []);
});

test('a site file larger than the window takes is refused unread; a name with direction marks shows them', async () => {
  const { page, errors } = await start({ devices: [D1], formulas: [F1] });
  const seen = messages(page);
  const limit = await page.evaluate(() => core.fileSizeLimit());
  assert.equal(limit, 64 * 1024 * 1024);
  // Just above the limit, as the chooser gives it: told, nothing changes.
  await page.evaluate((size) => {
    const big = new File([new Uint8Array(size)], 'большой.vostrel');
    const input = document.getElementById('fileSite');
    const transfer = new DataTransfer();
    transfer.items.add(big);
    input.files = transfer.files;
    input.dispatchEvent(new Event('change'));
  }, limit + 1);
  await until(() => seen.length > 0);
  assert.deepEqual(seen, ['Файл «большой.vostrel» не прочитан: он больше 64 МБ, а программа читает файлы не больше 64 МБ.']);
  assert.deepEqual((await stateOf(page)).formulas, [F1]);

  await openFile(page, siteText({ name: 'Отчёт\u202Eexe.vostrel' }), 'o.vostrel');
  assert.equal(await titleOf(page), 'Отчёт<U+202E>exe.vostrel — Vostrel · Dahua АПС');
  assert.deepEqual(errors, []);
});

test('recent files: the last eight, newest first, each removable', async () => {
  const { page } = await start({});
  for (let i = 1; i <= 9; i++) await openFile(page, siteText({ name: `Объект ${i}` }), `o${i}.vostrel`);
  await page.click('#btnSiteRecent');
  const names = await page.$$eval('#recentList .recent-open', (b) => b.map((x) => x.textContent));
  assert.deepEqual(names, ['o9.vostrel', 'o8.vostrel', 'o7.vostrel', 'o6.vostrel', 'o5.vostrel', 'o4.vostrel', 'o3.vostrel', 'o2.vostrel']);
  await page.click('#recentList li:nth-child(2) .recent-remove');
  assert.equal(await page.$$eval('#recentList li', (l) => l.length), 7);
  assert.equal(await page.textContent('#recentList li:nth-child(2) .recent-open'), 'o7.vostrel');
  // Kept with the site: the same after a restart.
  await page.reload();
  await ready(page);
  await page.click('#btnSiteRecent');
  assert.equal(await page.$$eval('#recentList li', (l) => l.length), 7);
  // A working copy of an earlier version kept them apart from the site.
  await page.evaluate(() => {
    localStorage.removeItem('dahua_commit_v1');
    localStorage.setItem('dahua_site', JSON.stringify({
      name: 'Склад', savedName: 'Склад', path: '', fileName: 'Склад.vostrel', unknown: '{}', dbFolder: '', stamp: '', clean: true,
    }));
    localStorage.setItem('dahua_recent', JSON.stringify(['Склад.vostrel', 'Офис.vostrel']));
  });
  await page.reload();
  await ready(page);
  assert.equal(await page.inputValue('#siteName'), 'Склад');
  await page.click('#btnSiteRecent');
  assert.deepEqual(await page.$$eval('#recentList .recent-open', (b) => b.map((x) => x.textContent)), ['Склад.vostrel', 'Офис.vostrel']);
});

// Drops `bytes` on the page as a file named `name`, as a user's drag does.
async function drop(page, name, bytes) {
  await page.evaluate(([n, data]) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], n));
    const at = document.getElementById('cardList');
    for (const type of ['dragenter', 'dragover', 'drop']) {
      at.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
    }
  }, [name, [...bytes]]);
}

test('a dropped file is taken by what it holds, and a stranger is refused', async () => {
  const { page, errors } = await start({ devices: [D1], formulas: [F1] });
  const seen = messages(page);
  // A list of devices in JSON, under a name that says nothing.
  await drop(page, 'список.txt', Buffer.from(JSON.stringify([device('d1', 'Новый', '05', '009', '01')])));
  await page.waitForFunction(() => core.deviceCount() === 2);

  // A panel's configuration: its devices, then its formulas when the user says yes.
  const cfg = Buffer.concat([Buffer.from([5, 0, 0, 0, 0x0a]), Buffer.from('0120600101'), Buffer.from([0]),
    Buffer.from(` ${F2} `)]);
  await drop(page, 'FLASH.cfg', cfg);
  await page.waitForFunction(() => core.deviceCount() === 3);
  await page.waitForFunction((f) => core.formulas().includes(f), F2);

  // A ControlConfig database.
  const db = path.join(dir, 'drop.db');
  execFileSync('python3', [path.join(HERE, 'control_db.py'), 'make', db], { input: `${readFileSync(path.join(HERE, '../hostile/db_tables.sql'), 'utf8')}
insert into ControlInfo values (1, 'Прибор');
insert into LinkageFormulaListInfo (ControlID, LinkageFormula, GasLinkage) values (1, '01203009010100=01203009050100', 0);
` });
  await drop(page, 'data.db', readFileSync(db));
  await page.waitForFunction(() => core.formulas().includes('01203009010100=01203009050100'), null, { timeout: 60000 });

  const before = await stateOf(page);
  const n = seen.length;
  await drop(page, 'photo.png', Buffer.from([0x89, 0x50, 0x4e, 0x47, 1, 2, 3]));
  await until(() => seen.length > n);
  assert.ok(seen.includes('Этот файл не подходит: ожидается файл объекта, FLASH.cfg, data.db, список устройств JSON или таблица Excel/CSV.'), seen.join('\n'));
  const after = await stateOf(page);
  assert.deepEqual([after.devices, after.formulas], [before.devices, before.formulas]);

  // A site file: the question first (the drops changed the lists), then it is opened.
  await drop(page, 'объект.json', Buffer.from(siteText()));
  await page.waitForSelector('#saveAsk[open]');
  await page.click('#saveAskNo');
  await page.waitForFunction(() => core.formulas().length === 1);
  assert.equal(await page.inputValue('#siteName'), 'Школа №5');
  assert.equal(page.url().endsWith('index.html'), true, 'the page stays');
  assert.deepEqual(errors, []);
});

// The Windows program's web view: a drop's File goes to the program beside
// the drop message, and the program answers with the file, path included,
// as it answers for a file given on its command line.
test('in the Windows program a drop is handed to the program, which gives the file back with its path', async () => {
  const { page, errors } = await start({ devices: [], formulas: [] });
  await page.addInitScript(() => {
    window.chrome = window.chrome ?? {};
    window.chrome.webview = {
      posted: [],
      refuse: false,
      postMessage() {},
      addEventListener() {},
      postMessageWithAdditionalObjects(message, objects) {
        if (this.refuse) throw new TypeError('not carried');
        this.posted.push({ message, objects: [...objects] });
      },
    };
  });
  await page.reload();
  await ready(page);

  const text = siteText();
  await drop(page, 'школа.vostrel', Buffer.from(text));
  await page.waitForFunction(() => window.chrome.webview.posted.length === 1);
  const posted = await page.evaluate(async () => {
    const { message, objects } = window.chrome.webview.posted[0];
    return { message, files: await Promise.all(objects.map(async (f) => [f instanceof File, f.name, await f.text()])) };
  });
  assert.deepEqual(posted, { message: '{"event":"drop"}', files: [[true, 'школа.vostrel', text]] });
  assert.deepEqual((await stateOf(page)).formulas, [], 'the page leaves the file to the program');

  const where = 'C:\\Объекты\\школа.vostrel';
  await page.evaluate(([path, data]) => document.dispatchEvent(new CustomEvent('vostrel:shell', {
    detail: { event: 'open', name: 'школа.vostrel', path, data },
  })), [where, Buffer.from(text).toString('base64')]);
  await page.waitForFunction((f) => core.formulas().includes(f), F2);
  assert.equal(await page.inputValue('#siteName'), 'Школа №5');
  await page.click('#btnSiteRecent');
  assert.deepEqual(await page.$$eval('#recentList li', (l) => l.map((x) => x.dataset.path)), [where]);

  // A File the web view will not carry is read by the page itself.
  await page.evaluate(() => { window.chrome.webview.refuse = true; });
  await drop(page, 'список.txt', Buffer.from(JSON.stringify([D1])));
  await page.waitForFunction(() => core.deviceCount() === 2);
  assert.equal(await page.evaluate(() => window.chrome.webview.posted.length), 1);
  assert.deepEqual(errors, []);
});

test('the report\'s heading names the site and the day it was printed', async () => {
  const { page } = await start({ devices: [D1], formulas: [F1] });
  await page.fill('#siteName', '  Школа <5>  ');
  await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
  const line = await page.textContent('#printArea .report-site');
  assert.ok(line.startsWith('Объект: Школа <5> · напечатано '), line);
  assert.match(line, /\d\d\.\d\d\.\d{4}$/);
  await page.fill('#siteName', '');
  await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
  assert.ok((await page.textContent('#printArea .report-site')).startsWith('Объект: Без названия · '));
});

test('leaving the page with unsaved changes of a named site is asked about by the browser', async () => {
  const { page } = await start({ devices: [D1], formulas: [F1] });
  // Nothing to ask about on a fresh start.
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  await page.fill('#siteName', 'Склад');
  await page.click('body'); // the browser asks only after the user has acted on the page
  const asked = new Promise((resolve) => page.once('dialog', async (d) => { resolve(d.type()); await d.dismiss(); }));
  await page.evaluate(() => setTimeout(() => location.reload(), 0));
  assert.equal(await asked, 'beforeunload');
  assert.equal(await page.inputValue('#siteName'), 'Склад', 'the page stays');
});
