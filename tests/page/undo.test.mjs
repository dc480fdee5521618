// Undo across every change of the library and the formula list: each change
// is one step, and undoing it restores the state, stores it and redraws
// every view that shows it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser } from './browser.mjs';
import {
  startWith, device, toastOf, stateOf, viewOf, answerNext, pickDevice, fillForm, editorIsCurrent,
} from './helpers.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

// What the views show of the working state alone (the editor's rows are not
// part of it, only the devices they offer).
async function stateViews(page) {
  const v = await viewOf(page);
  return {
    devCount: v.devCount, devlist: v.devlist, listCount: v.listCount, list: v.list, listIssues: v.listIssues,
    offered: [...v.triggers, ...v.actions].map((r) => r.options),
  };
}

test('every change is one undo step; undo restores, stores and redraws each of them in turn', async () => {
  const G0 = '01203007010100=01203008050000';
  const { page, errors } = await startWith(browser, {
    devices: [device('d1', 'Дым', '03', '001', '01'), device('d2', 'Сирена', '03', '002', '05')],
    formulas: [G0],
  });
  await pickDevice(page, 'triggers', 1, 'd1');
  await pickDevice(page, 'actions', 1, 'd2');
  const file = { name: 'импорт.json', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify([
    { name: 'Импорт 1', ppkp: '01', shs: '2', zone: '05', addr: '001', type: '01' },
    { name: 'Импорт 2', ppkp: '01', shs: '2', zone: '05', addr: '*', type: '05' },
  ])) };
  const yes = async (button) => {
    const question = answerNext(page, true);
    await page.click(button);
    await question;
  };
  const changes = [
    ['add a device', async () => { await fillForm(page, { name: 'Тепло', addr: '005', type: '02' }); await page.click('#btnAddDev'); }],
    ['save an edited device', async () => {
      await page.click('#devlist [data-act="edit"][data-id="d3"]');
      await page.fill('#fName', 'Тепло склад');
      await page.click('#btnAddDev');
    }],
    ['make a range', async () => {
      await page.click('#btnRange');
      await page.fill('#rName', 'Р');
      await page.fill('#rFrom', '1');
      await page.fill('#rTo', '3');
      await page.click('#btnMakeRange');
    }],
    ['delete a device', () => page.click('#devlist [data-act="del"][data-id="d5"]')],
    ['add the composed formula', () => page.click('#btnAddF')],
    ['merge formulas', () => page.evaluate(() => addFormulas(['01203001010100=01203002050000', '01203001010100=01203002050100']))],
    ['move a formula into the editor', () => page.click('#list > li:nth-child(1) [data-act="edit"]')],
    ['delete a formula', () => page.click('#list > li:nth-child(2) [data-act="del"]')],
    ['import a device list file', async () => {
      await page.setInputFiles('#fileImport', file);
      await page.waitForFunction(() => $('toast')?.textContent === 'Импортировано: 2');
    }],
    ['clear the formula list', () => yes('#btnClearList')],
    // With a device open for editing: clearing and undoing leave edit mode on.
    ['clear the library', async () => {
      await page.click('#devlist [data-act="edit"][data-id="d1"]');
      await yes('#btnClearDev');
    }],
  ];

  const taken = [];
  for (const [what, change] of changes) {
    const state = await stateOf(page);
    const views = await stateViews(page);
    await change();
    const now = await stateOf(page);
    assert.equal(now.steps, state.steps + 1, `${what}: one step`);
    assert.notDeepEqual([now.devices, now.formulas], [state.devices, state.formulas], `${what}: changes the lists`);
    taken.push([what, state, views, now]);
  }

  const editing = () => page.evaluate(() => [$('btnAddDev').textContent, $('fName').value]);
  assert.deepEqual(await editing(), ['💾 Сохранить', 'Дым']);

  for (const [what, state, views] of [...taken].reverse()) {
    assert.equal(await toastOf(page, () => page.click('#btnUndo')), 'Отменено', what);
    assert.deepEqual(await stateOf(page), state, `undo of "${what}" restores and stores the state`);
    assert.deepEqual(await stateViews(page), views, `undo of "${what}" redraws the library, the list and the rows' devices`);
    assert.equal(await editorIsCurrent(page), true, `undo of "${what}" recomputes the formula card`);
    assert.deepEqual(await editing(), ['💾 Сохранить', 'Дым'], `undo of "${what}" leaves the edit in progress`);
  }
  assert.equal(await toastOf(page, () => page.click('#btnUndo')), 'Нечего отменять');

  // Redo brings every change back, in order, stored and drawn.
  for (const [what, , , now] of taken) {
    assert.equal(await toastOf(page, () => page.click('#btnRedo')), 'Возвращено', what);
    assert.deepEqual(await stateOf(page), now, `redo of "${what}" restores and stores the state`);
    assert.equal(await editorIsCurrent(page), true, `redo of "${what}" recomputes the formula card`);
  }
  assert.equal(await toastOf(page, () => page.click('#btnRedo')), 'Нечего возвращать');
  // A new change empties what redo could bring back.
  await page.click('#btnUndo');
  await page.evaluate(() => addFormulas(['01203009010100=01203009050100']));
  assert.equal(await toastOf(page, () => page.click('#btnRedo')), 'Нечего возвращать');
  assert.deepEqual(errors, []);
  await page.close();
});

test('refusals and views that change nothing take no undo step', async () => {
  const { page, errors } = await startWith(browser, { devices: [device('d1', 'Дым', '03', '001', '01')], formulas: ['a=b'] });
  const nothing = [
    ['a device with problems', async () => { await fillForm(page, { name: '' }); await page.click('#btnAddDev'); }],
    ['a range too large', async () => { await page.click('#btnRange'); await page.fill('#rFrom', '1'); await page.fill('#rTo', '300'); await page.click('#btnMakeRange'); }],
    ['a formula with errors', () => page.click('#btnAddF')],
    ['a formula that cannot be read', () => page.click('#list > li:nth-child(1) [data-act="edit"]')],
    ['an empty merge', () => page.evaluate(() => addFormulas([]))],
    ['a library cleared with "no"', async () => { const q = answerNext(page, false); await page.click('#btnClearDev'); await q; }],
    ['a list cleared with "no"', async () => { const q = answerNext(page, false); await page.click('#btnClearList'); await q; }],
    ['a file that is not JSON', async () => {
      await page.setInputFiles('#fileImport', { name: 'x.json', mimeType: 'application/json', buffer: Buffer.from('x') });
      await page.waitForFunction(() => $('toast')?.textContent === 'Не удалось прочитать файл');
    }],
    ['search, grouping, edit and cancel', async () => {
      await page.fill('#devSearch', 'дым');
      await page.check('#devGroup');
      await page.click('#devlist [data-act="edit"][data-id="d1"]');
      await page.click('#btnCancelEdit');
    }],
    ['copying', () => page.click('#btnCopyAll')],
  ];
  const start = await stateOf(page);
  for (const [what, action] of nothing) {
    await action();
    assert.deepEqual(await stateOf(page), start, what);
  }
  assert.equal(await toastOf(page, () => page.click('#btnUndo')), 'Нечего отменять');
  assert.deepEqual(errors, []);
  await page.close();
});
