// The tools of a desktop program in the real window, typed and clicked as a
// user does: the keys (Enter in the device form, undo and redo, the search,
// the report) with a text field's own undo left to it, the redo button, the
// device picker's filter, the list's marks and the jump to them, and the
// notices panel.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { isolatedCopy, Driven, until, sleep, xdotool } from './program.mjs';

const DEVICES = [
  { name: 'Дым холл', ppkp: '01', shs: '2', zone: '03', addr: '001', type: '01', id: 'd1' },
  { name: 'Сирена холл', ppkp: '01', shs: '2', zone: '03', addr: '002', type: '05', id: 'd2' },
];
const F1 = '01203001010100=01203002050100';
const CONFLICT = '01203001010100=01203002050100+0120300205000A';

let app;
let copy;
before(async () => {
  copy = isolatedCopy();
  app = new Driven(copy);
  await app.open();
  await app.seed({ devices: DEVICES, formulas: [F1, CONFLICT, F1] });
  await until('the page with the site', async () => (await app.run(
    `return document.documentElement.dataset.state === 'ready' && typeof core === 'object' && core.devices().length`)) === 2);
});
after(async () => { await app?.close(); });

// Clicks an element once it is brought to the middle of the window.
const click = async (selector) => {
  await app.run(`document.querySelector(arguments[0]).scrollIntoView({ block: 'center' })`, selector);
  await sleep(150);
  await app.click(selector);
};
const names = () => app.run('return core.devices().map((d) => d.name)');
const toast = () => app.run(`return document.getElementById('toast')?.textContent ?? ''`);
const clearToast = () => app.run(`const t = document.getElementById('toast'); if (t) t.textContent = ''`);
const key = async (...keys) => {
  for (const k of keys) xdotool('key', '--clearmodifiers', k);
  await sleep(300);
};
const type = async (text) => {
  xdotool('type', '--delay', '30', text);
  await sleep(300);
};

test('keys: Enter adds from the form, Ctrl+Z/Y/Shift+Z undo and redo, a field keeps its own undo, Ctrl+F and Ctrl+P', async () => {
  await app.run(`document.getElementById('addWrap').open = true; document.getElementById('fAddr').value = '005'; window.printed = 0; window.print = () => { window.printed += 1; };`);
  await click('#fName');
  // xdotool maps each Cyrillic letter onto a spare key as it types, and on a
  // loaded machine now and then a letter is lost: typed again then, as a
  // user would.
  for (let tries = 0; tries < 3; tries++) {
    await type('Тепло склад');
    if ((await app.run(`return document.getElementById('fName').value`)) === 'Тепло склад') break;
    await app.run(`document.getElementById('fName').value = ''`);
  }
  await key('Return');
  await until('the device added', async () => (await names()).length === 3);
  assert.deepEqual(await names(), ['Дым холл', 'Сирена холл', 'Тепло склад']);

  for (const [keys, expected, after] of [
    ['ctrl+z', 'Отменено', 2],
    ['ctrl+y', 'Возвращено', 3],
    ['ctrl+z', 'Отменено', 2],
    ['ctrl+shift+z', 'Возвращено', 3],
  ]) {
    await click('#listCount');
    await clearToast();
    await key(keys);
    assert.equal(await toast(), expected, keys);
    assert.equal((await names()).length, after, keys);
  }

  // In a text field the keys take back the field's own typing.
  await click('#fName');
  await key('ctrl+a', 'BackSpace');
  await type('abc');
  await clearToast();
  await key('ctrl+z');
  assert.equal(await toast(), '');
  assert.notEqual(await app.run(`return document.getElementById('fName').value`), 'abc');
  await key('ctrl+y');
  assert.equal(await app.run(`return document.getElementById('fName').value`), 'abc');
  assert.equal(await toast(), '');
  assert.equal((await names()).length, 3);

  await click('#listCount');
  await key('ctrl+f');
  assert.equal(await app.run('return document.activeElement.id'), 'devSearch');
  await key('ctrl+p');
  assert.equal(await app.run('return window.printed'), 1);

  // The header's redo button, after an undo.
  await click('#btnUndo');
  assert.equal((await names()).length, 2);
  await click('#btnRedo');
  assert.equal((await names()).length, 3);
});

test('the device picker: typing narrows the row\'s list, Enter takes the one device left', async () => {
  const select = '#triggers > .row:nth-child(1) select.dev';
  await click('#triggers > .row:nth-child(1) input.devFilter');
  await type('сирена');
  assert.deepEqual(await app.run(`return [...document.querySelector(arguments[0]).options].map((o) => o.value)`, select), ['', 'd2']);
  await key('Return');
  assert.equal(await app.run(`return document.querySelector(arguments[0]).value`, select), 'd2');
  assert.match(await app.run(`return document.getElementById('outBox').textContent`), /^01203002050100=/);
});

test('the list marks its problems; a click on the check line goes to them; results stay in the notices', async () => {
  const classes = await app.run(`return [...document.querySelectorAll('#list > li')].map((li) => li.className)`);
  assert.deepEqual(classes, ['', 'conflict', 'dup']);
  assert.equal(await app.run(`return document.querySelector('#list > li .reading').textContent`), 'Дым холл → Сирена холл');
  await click('#listIssues');
  assert.equal(await app.run(`return [...document.querySelectorAll('#list > li')].findIndex((li) => li.classList.contains('found'))`), 1);
  await click('#listIssues');
  assert.equal(await app.run(`return [...document.querySelectorAll('#list > li')].findIndex((li) => li.classList.contains('found'))`), 2);

  // A device list file that cannot be read: its failure stays in the panel.
  const file = path.join(copy.dir, 'не-список.json');
  writeFileSync(file, 'не json');
  const input = await app.wd('POST', `/session/${app.sessionId}/element`, { using: 'css selector', value: '#fileImport' });
  const id = Object.values(input)[0];
  await app.wd('POST', `/session/${app.sessionId}/element/${id}/value`, { text: file });
  await until('the failure told', async () => (await toast()) !== '' && (await app.run(
    `return !document.getElementById('noticeCount').hidden`)));
  const failure = await toast();
  await click('#btnNotices');
  const shown = await app.run(`return [...document.querySelectorAll('#noticeList > li')].map((li) => li.querySelector('.notice-text').textContent)`);
  assert.equal(shown[0], failure);
  assert.equal(await app.run(`return document.getElementById('noticeCount').hidden`), true);
  await key('Escape');
  assert.equal(await app.run(`return document.getElementById('noticePanel').hidden`), true);
});
