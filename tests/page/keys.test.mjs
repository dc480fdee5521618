// The keyboard: Enter in the device form, undo and redo, the search and the
// report, with a text field's own undo left to the field.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser } from './browser.mjs';
import { startWith, device, toastOf, stateOf, fillForm } from './helpers.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

test('keys press the buttons they stand for, and a text field keeps its own undo', async () => {
  const { page, errors } = await startWith(browser, { devices: [device('d1', 'Дым', '03', '001', '01')], formulas: [] });
  // Printing counted instead of run, with the events the web view's
  // printing raises around it.
  await page.evaluate(() => {
    window.printed = 0;
    window.print = () => {
      dispatchEvent(new Event('beforeprint'));
      window.printed += 1;
      dispatchEvent(new Event('afterprint'));
    };
  });
  const names = async () => (await stateOf(page)).devices.map((d) => d.name);
  const outside = () => page.click('#listCount'); // a place that is no field

  // Enter in a field of the form adds the device; in another field, with a
  // device open for editing, it saves it.
  await fillForm(page, { name: 'Тепло', addr: '005', type: '02' });
  await page.focus('#fName');
  await page.keyboard.press('Enter');
  assert.deepEqual(await names(), ['Дым', 'Тепло']);
  await page.click('#devlist [data-act="edit"][data-id="d1"]');
  await page.fill('#fName', 'Дым склад');
  await page.focus('#fZone');
  await page.keyboard.press('Enter');
  assert.deepEqual(await names(), ['Дым склад', 'Тепло']);

  // Outside a text field: undo, redo both ways.
  const table = [
    ['Control+z', 'Отменено', ['Дым', 'Тепло']],
    ['Control+z', 'Отменено', ['Дым']],
    ['Control+y', 'Возвращено', ['Дым', 'Тепло']],
    ['Control+Shift+z', 'Возвращено', ['Дым склад', 'Тепло']],
    ['Control+Shift+Z', 'Нечего возвращать', ['Дым склад', 'Тепло']],
  ];
  for (const [keys, toast, after] of table) {
    await outside();
    assert.equal(await toastOf(page, () => page.keyboard.press(keys)), toast, keys);
    assert.deepEqual(await names(), after, keys);
  }

  // In a text field Ctrl+Z takes back the field's own typing, not a change.
  await page.fill('#fName', '');
  await page.focus('#fName');
  await page.keyboard.type('абв');
  const before = await stateOf(page);
  assert.equal(await toastOf(page, () => page.keyboard.press('Control+z')), '');
  assert.notEqual(await page.inputValue('#fName'), 'абв');
  assert.deepEqual(await stateOf(page), before);
  assert.equal(await toastOf(page, () => page.keyboard.press('Control+y')), '');
  assert.equal(await page.inputValue('#fName'), 'абв');

  // Ctrl+F goes to the search; Ctrl+P makes the report.
  await outside();
  await page.keyboard.press('Control+f');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'devSearch');
  await page.keyboard.press('Control+p');
  assert.equal(await page.evaluate(() => window.printed), 1);
  assert.ok((await page.textContent('#printArea')).length > 0, 'the report is built');
  assert.deepEqual(errors, []);
  await page.close();
});
