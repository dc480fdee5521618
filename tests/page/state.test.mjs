import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openPage } from './browser.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const toastText = (page) => page.evaluate(() => document.getElementById('toast')?.textContent ?? null);

test('undo on a first start has nothing to undo', async () => {
  const { page, errors } = await openPage(browser);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  await page.click('#btnUndo');
  assert.equal(await toastText(page), 'Нечего отменять');
  assert.deepEqual(errors, []);
  await page.close();
});

test('stored lists come back after a reload, with member order and the sequence', async () => {
  const { page, errors } = await openPage(browser);
  const devices = [
    { name: 'Датчик <1> & "2"', ppkp: '01', shs: '2', zone: '03', addr: '001', type: '01', id: 'd3' },
    { ppkp: '01', shs: '2', zone: '03', addr: '002', type: '05', name: 'оповещатель 002', id: 'd10' },
  ];
  const formulas = ['01203001010100=01203002050100', '01203001010100=01203002050100'];
  await page.evaluate(([d, f]) => {
    localStorage.setItem('dahua_devices_v1', JSON.stringify(d));
    localStorage.setItem('dahua_formulas_v1', JSON.stringify(f));
  }, [devices, formulas]);
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  const got = await page.evaluate(() => ({
    devices: core.devices(), formulas: core.formulas(), keys: core.devices().map((d) => Object.keys(d).join(',')),
  }));
  assert.deepEqual(got.devices, devices);
  assert.deepEqual(got.formulas, formulas);
  assert.deepEqual(got.keys, devices.map((d) => Object.keys(d).join(',')));
  // Stored again, the text is exactly what the page would have written.
  // Stored again by changes undone, the text is exactly what the page would
  // have written.
  const stored = await page.evaluate(() => {
    localStorage.clear();
    core.delDevice('d3');
    core.deleteFormula(0);
    core.undo();
    core.undo();
    core.flushStore();
    return [localStorage.getItem('dahua_devices_v1'), localStorage.getItem('dahua_formulas_v1')];
  });
  assert.deepEqual(stored, [JSON.stringify(devices), JSON.stringify(formulas)]);
  await page.evaluate(() => { document.getElementById('addWrap').open = true; });
  await page.fill('#fName', 'новый');
  await page.click('#btnAddDev');
  assert.equal(await page.evaluate(() => core.devices().at(-1).id), 'd11');
  assert.deepEqual(errors, []);
  await page.close();
});

test('an unreadable stored library gives an empty one while the formulas load', async () => {
  const { page } = await openPage(browser);
  await page.evaluate(() => {
    localStorage.setItem('dahua_devices_v1', '{not json');
    localStorage.setItem('dahua_formulas_v1', '["01203001010100=01203002050100"]');
  });
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  assert.deepEqual(await page.evaluate(() => [core.devices().length, core.formulas().length, core.seq()]), [0, 1, 1]);
  await page.close();
});

test('undo restores the snapshot, stores both lists and says so; a refused write is told', async () => {
  const { page, errors } = await openPage(browser);
  await page.evaluate(() => {
    localStorage.setItem('dahua_devices_v1', '[{"id":"d1","name":"a"}]');
    localStorage.setItem('dahua_formulas_v1', '[]');
  });
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  // Two steps: a read of a database that adds a device and a formula, then
  // a device deleted.
  await page.evaluate(() => {
    core.mergeDbRead('П', ['01203001010100=01203002050100'], ['0120300101', 'x']);
    core.delDevice('d1');
  });
  await page.click('#btnUndo');
  assert.equal(await toastText(page), 'Отменено');

  // The store refuses every write from now on: the undo still happens, and
  // the user is told in a message box that it will not outlive the window.
  await page.evaluate(() => {
    Storage.prototype.setItem = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  });
  const dialog = new Promise((resolve) => page.once('dialog', async (d) => { resolve(d.message()); await d.accept(); }));
  await page.click('#btnUndo');
  const message = await dialog;
  assert.equal(message, 'Рабочая копия не сохранена: хранилище веб-просмотра заполнено (QuotaExceededError: The quota has '
    + 'been exceeded.). Не сохранено: список устройств, список формул.\nИзменения остаются в программе до её закрытия. '
    + 'Сохраните объект в файл.');
  assert.equal(await toastText(page), 'Отменено');
  assert.deepEqual(await page.evaluate(() => core.devices().map((d) => d.name)), ['a']);
  await page.click('#btnUndo');
  assert.equal(await toastText(page), 'Нечего отменять');
  assert.deepEqual(errors, []);
  await page.close();
});

// A change is drawn first and stored right after that frame: what the store
// holds is the latest state, written once for the changes of one moment,
// and a page that goes away writes what waits.
test('the lists are stored after the frame that shows the change, once for the changes of one moment', async () => {
  const { page, errors } = await openPage(browser);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  const got = await page.evaluate(async () => {
    const writes = [];
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) { writes.push(key); return setItem.call(this, key, value); };
    const $ = (id) => document.getElementById(id);
    $('addWrap').open = true;
    const add = (name, addr) => {
      $('fName').value = name;
      $('fZone').value = '03';
      $('fAddr').value = addr;
      $('btnAddDev').click();
    };
    add('первый', '1');
    add('второй', '2');
    const shown = $('devCount').textContent;
    const before = localStorage.getItem('dahua_devices_v1');
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    const after = JSON.parse(localStorage.getItem('dahua_devices_v1')).map((d) => d.name);
    // Leaving the page writes a change the frame has not come to.
    add('третий', '3');
    window.dispatchEvent(new Event('pagehide'));
    const onLeaving = JSON.parse(localStorage.getItem('dahua_devices_v1')).map((d) => d.name);
    Storage.prototype.setItem = setItem;
    return { shown, before, after, onLeaving, writes };
  });
  assert.equal(got.shown, '2', 'both changes are on screen at once');
  assert.equal(got.before, null, 'nothing is stored inside the change');
  assert.deepEqual(got.after, ['первый', 'второй']);
  assert.deepEqual(got.onLeaving, ['первый', 'второй', 'третий']);
  assert.deepEqual(got.writes, ['dahua_devices_v1', 'dahua_commit_v1', 'dahua_devices_v1', 'dahua_commit_v1'],
    'one write per moment, the formulas untouched, the commit record last');
  assert.deepEqual(errors, []);
  await page.close();
});
