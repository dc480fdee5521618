// Names and texts that look like markup, entities or control characters are
// shown exactly as typed or read, wherever the page shows them, and nothing
// the page draws carries an inline event handler.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser } from './browser.mjs';
import {
  startWith, toastOf, stateOf, viewOf, pickDevice, fillForm, rowSel, inlineHandlers, copied, grantClipboard,
} from './helpers.mjs';

let browser;
before(async () => {
  browser = await openBrowser();
  await grantClipboard(browser);
});
after(async () => { await browser?.close(); });

const IMG = '<img src=x onerror="window.pwned=1">';
const ENTITIES = '"&amp; <b>жирный</b> &lt;';
const CONTROL = 'Имя\u0001\u0007\t<script>window.pwned=2</script>';
const QUOTES = "' onmouseover='window.pwned=3' x='";
const NEWLINE = 'две\nстроки';
// A record read from the store is taken as it is: a zone and an identifier
// that are markup too.
const STORED = { name: '<u>подчёркнуто</u>', ppkp: '01', shs: '2', zone: '<i>z</i>', addr: '001', type: '03', id: '" onclick="window.pwned=4' };
const FORMULA = '<img src=y onerror="window.pwned=5">=&amp;';

test('hostile names are shown literally in the list, the drop-downs, the breakdown, the warnings and the form', async () => {
  const { page, errors } = await startWith(browser, { devices: [STORED], formulas: [FORMULA] });
  // One by the form, the rest from a file.
  await fillForm(page, { name: IMG, zone: '03', addr: '010', type: '05', any: false });
  await page.click('#btnAddDev');
  const file = [
    { name: ENTITIES, ppkp: '01', shs: '2', zone: '03', addr: '011', type: '01' },
    { name: CONTROL, ppkp: '01', shs: '2', zone: '03', addr: '*', type: '05' },
    { name: QUOTES, ppkp: '01', shs: '2', zone: '03', addr: '012', type: '02' },
    { name: NEWLINE, ppkp: '01', shs: '2', zone: '03', addr: '013', type: '03' },
  ];
  await page.setInputFiles('#fileImport', { name: 'имена.json', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(file)) });
  await page.waitForFunction(() => $('toast')?.textContent === 'Импортировано: 4');
  const names = [STORED.name, IMG, ENTITIES, CONTROL, QUOTES, NEWLINE];
  const state = await stateOf(page);
  assert.deepEqual(state.devices.map((d) => d.name), names);
  const ids = state.devices.map((d) => d.id);
  const codes = await page.evaluate((list) => list.map((d) => core.devCode(d)), state.devices);

  // The list, the rows' drop-downs, and no element made from any of it.
  // (The breakdown's own markup is the operators in bold between the terms.)
  const markupIn = (sel) => page.evaluate((s) => document.querySelector(s)
    .querySelectorAll(s === '#parse' ? 'img, script, i, u, span *' : 'img, b, script, i, u').length, sel);
  const v = await viewOf(page);
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#devlist .dnm')].map((e) => e.textContent)), names);
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#devlist [data-act="edit"]')].map((b) => b.dataset.id)), ids);
  assert.deepEqual(v.triggers[0].options.slice(1), names.map((n, i) => `${n} · ${codes[i]}`));
  assert.deepEqual(v.list, [FORMULA]);
  for (const sel of ['#devlist', '#triggers', '#actions', '#list']) assert.equal(await markupIn(sel), 0, sel);

  // A zone header made from a stored zone.
  await page.check('#devGroup');
  assert.deepEqual(await page.evaluate(() => [...$('devlist').querySelectorAll('.grouphdr')].map((h) => h.textContent)),
    ['Зона 03 · 5', 'Зона <i>z</i> · 1']);
  assert.equal(await markupIn('#devlist'), 0);
  await page.uncheck('#devGroup');
  // The search looks for the characters as typed.
  await page.fill('#devSearch', '<img');
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#devlist .dnm')].map((e) => e.textContent)), [IMG]);
  await page.fill('#devSearch', '');

  // The breakdown and the warnings: a sounder among the triggers, a
  // detector among the actions, a zone switched on and off.
  await pickDevice(page, 'triggers', 1, ids[1]);
  await pickDevice(page, 'actions', 1, ids[2]);
  for (const n of [2, 3]) {
    await page.click('#btnAddAct');
    await pickDevice(page, 'actions', n, ids[3]);
  }
  await page.selectOption(`${rowSel('actions', 3)} select.zz`, '00');
  const shown = await viewOf(page);
  assert.deepEqual(shown.warn, [
    `⚠ в триггерах «${IMG}» — это выход/оповещатель`,
    `⚠ в действиях «${ENTITIES}» — это датчик`,
    `⚠ «${CONTROL}» одновременно включается и выключается`,
    `⚠ действия: «${CONTROL}» повторяется`,
  ]);
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#parse .dev-name')].map((e) => e.textContent)),
    [IMG, ENTITIES, CONTROL, CONTROL]);
  for (const sel of ['#parse', '#warn']) assert.equal(await markupIn(sel), 0, sel);

  // The form takes the name back as it is stored (a text field cannot hold
  // a line break, so that one is left out), and the identifier in the
  // button's data reaches the right record.
  for (const i of [0, 1, 2, 3, 4]) {
    await page.click(`#devlist [data-act="edit"][data-id="${ids[i].replace(/["\\]/g, '\\$&')}"]`);
    assert.equal(await page.evaluate(() => $('fName').value), names[i], names[i]);
  }
  await page.click('#btnCancelEdit');

  // The formula text: shown, copied as it is, and refused for editing.
  assert.deepEqual(await copied(page, () => page.click('#list > li:nth-child(1) [data-act="copy"]')), { clip: FORMULA, toast: 'Скопировано' });
  assert.equal(await toastOf(page, () => page.click('#list > li:nth-child(1) [data-act="edit"]')), 'Не удалось разобрать формулу');

  // Deleting by a hostile identifier deletes that record alone.
  await page.click(`#devlist [data-act="del"][data-id="${STORED.id.replace(/["\\]/g, '\\$&')}"]`);
  assert.deepEqual((await stateOf(page)).devices.map((d) => d.name), names.slice(1));

  assert.deepEqual(await inlineHandlers(page), []);
  assert.equal(await page.evaluate(() => window.pwned ?? null), null);
  assert.deepEqual(errors, []);
  await page.close();
});
