// Stored lists the page cannot read: their text is kept under a side key
// before anything can replace it, the user is told once in a message box,
// and the page carries on with what it could read.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openPage } from './browser.mjs';
import { DEVICES_KEY, FORMULAS_KEY, ready, stateOf, viewOf, fillForm, afterFrame } from './helpers.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const FORMULA = '01203001010100=01203002050100';

// Every key of the store with its text.
const storeOf = async (page) => { await afterFrame(page); return page.evaluate(() => Object.fromEntries(
  Object.keys(localStorage).sort().map((k) => [k, localStorage.getItem(k)]))); };

// Answers every message box from now on and keeps its text (the browser's
// own question before an unsaved site is left has none).
function messagesOf(page) {
  const seen = [];
  page.on('dialog', async (dialog) => {
    if (dialog.type() !== 'beforeunload') seen.push(dialog.message());
    await dialog.accept();
  });
  return seen;
}

// Puts exactly these texts in the store and starts the page on them.
async function startOn(page, texts) {
  await page.evaluate((t) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(t)) localStorage.setItem(k, v);
  }, texts);
  await page.reload();
  await ready(page);
}

async function restart(page) {
  await page.reload();
  await ready(page);
}

test('an unreadable library is kept aside and told once; the page works on, and saving leaves the copy', async () => {
  const { page, errors } = await openPage(browser);
  const seen = messagesOf(page);
  const bad = '[{"name":"Датчик 1","id":"d1"},';
  await startOn(page, { [DEVICES_KEY]: bad, [FORMULAS_KEY]: JSON.stringify([FORMULA]) });
  assert.deepEqual(seen, [
    'Сохранённый список устройств не удалось прочитать: это не JSON. Работа продолжается с пустым списком устройств.\n'
    + 'Копия сохранённого текста оставлена под ключом «dahua_devices_v1_unreadable».',
  ]);
  assert.deepEqual(await storeOf(page), {
    [DEVICES_KEY]: bad, dahua_devices_v1_unreadable: bad, [FORMULAS_KEY]: JSON.stringify([FORMULA]),
  });
  // An empty library, shown as on a first start; the formulas as stored.
  let view = await viewOf(page);
  assert.deepEqual([view.devCount, view.devlist.length, view.list], ['0', 1, [FORMULA]]);
  assert.equal(await page.evaluate(() => document.getElementById('addWrap').open), true);

  // The same text at the next start: nothing more to tell, nothing written.
  await restart(page);
  assert.equal(seen.length, 1);
  assert.deepEqual(Object.keys(await storeOf(page)), [DEVICES_KEY, 'dahua_devices_v1_unreadable', FORMULAS_KEY]);

  // Adding a device saves the library over the unreadable text; the copy stays.
  await fillForm(page, { name: 'Новый', addr: '5', type: '01' });
  await page.click('#btnAddDev');
  const state = await stateOf(page);
  assert.deepEqual(state.devices.map((d) => [d.id, d.name]), [['d1', 'Новый']]);
  assert.equal(state.stored.devices, JSON.stringify(state.devices));
  assert.equal((await storeOf(page)).dahua_devices_v1_unreadable, bad);
  await restart(page);
  view = await viewOf(page);
  assert.equal(view.devCount, '1');
  assert.equal(seen.length, 1, 'a readable library says nothing');
  assert.deepEqual(errors, []);
  await page.close();
});

test('both lists at once: one message, an earlier different copy kept, readable records still loaded', async () => {
  const { page, errors } = await openPage(browser);
  const seen = messagesOf(page);
  const formulas = JSON.stringify([FORMULA, 7, '01203001010100=01203003050100']);
  await startOn(page, {
    [DEVICES_KEY]: '{"d1":{"name":"a"}}',
    dahua_devices_v1_unreadable: 'копия прошлого раза',
    [FORMULAS_KEY]: formulas,
  });
  assert.deepEqual(seen, [
    'Сохранённый список устройств не удалось прочитать: это не список. Работа продолжается с пустым списком устройств.\n'
    + 'Копия сохранённого текста оставлена под ключом «dahua_devices_v1_unreadable_2».\n\n'
    + 'В сохранённом списке формул не удалось прочитать записей: 1 из 3. Загружено записей: 2.\n'
    + 'Копия сохранённого текста оставлена под ключом «dahua_formulas_v1_unreadable».',
  ]);
  const store = await storeOf(page);
  assert.equal(store.dahua_devices_v1_unreadable, 'копия прошлого раза');
  assert.equal(store.dahua_devices_v1_unreadable_2, '{"d1":{"name":"a"}}');
  assert.equal(store.dahua_formulas_v1_unreadable, formulas);
  assert.deepEqual((await viewOf(page)).list, [FORMULA, '01203001010100=01203003050100']);
  await restart(page);
  assert.equal(seen.length, 1);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a copy the store refuses is told, and the library is not saved over until it changes', async () => {
  const { page, errors } = await openPage(browser);
  // Before every start: the store is full for the side keys only.
  await page.addInitScript(() => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key.includes('_unreadable')) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return setItem.call(this, key, value);
    };
  });
  const seen = messagesOf(page);
  await startOn(page, { [DEVICES_KEY]: 'не JSON' });
  assert.deepEqual(seen, [
    'Сохранённый список устройств не удалось прочитать: это не JSON. Работа продолжается с пустым списком устройств.\n'
    + 'Копию сохранённого текста не удалось оставить под ключом «dahua_devices_v1_unreadable»: '
    + 'хранилище веб-просмотра заполнено (QuotaExceededError: The quota has been exceeded.).\n'
    + 'Текст под ключом «dahua_devices_v1» не будет заменён, пока список устройств не изменится.',
  ]);
  // Deleting a device that is not there stores the library unchanged: the
  // text stays. Adding one replaces it.
  await page.evaluate(() => core.delDevice('none'));
  assert.equal((await stateOf(page)).stored.devices, 'не JSON');
  await fillForm(page, { name: 'Новый', addr: '5', type: '01' });
  await page.click('#btnAddDev');
  assert.equal((await stateOf(page)).stored.devices, JSON.stringify((await stateOf(page)).devices));
  assert.equal(seen.length, 1);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a stored text with a lone surrogate reads the same at every start and is not taken for unreadable', async () => {
  const { page, errors } = await openPage(browser);
  const seen = messagesOf(page);
  // Written by hand: a name ending in half of a surrogate pair.
  await startOn(page, { [DEVICES_KEY]: '[{"name":"a\uD800","id":"d2"}]' });
  await restart(page);
  assert.deepEqual(seen, []);
  assert.deepEqual((await stateOf(page)).devices, [{ name: 'a\uFFFD', id: 'd2' }]);
  assert.deepEqual(Object.keys(await storeOf(page)), [DEVICES_KEY]);
  assert.deepEqual(errors, []);
  await page.close();
});

// The store takes one key of the unit and refuses another, as a full store
// does with the larger text: the start after it must not show the mix as
// the site that was saved.
test('a store refusing part of a change is told once in Russian and never leads to a saved mark after a reload', async () => {
  const { page, errors } = await openPage(browser);
  const seen = messagesOf(page);
  await startOn(page, {});
  const site = (name, devices, formulas) => ({
    name: `${name}.vostrel`, mimeType: 'application/json', buffer: Buffer.from(JSON.stringify({
      format: 'vostrel-site', version: 1, name, devices, formulas, saved: '2026-12-01T09:00:00+03:00' })),
  });
  const open = async (file) => {
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#btnSiteOpen')]);
    await chooser.setFiles(file);
    await page.waitForFunction((name) => document.title === `${name} — Vostrel · Dahua АПС`, file.name.replace('.vostrel', ''));
    await afterFrame(page);
  };
  const a = [{ name: 'Дым А', zone: '03', id: 'd1' }];
  const b = [{ name: 'Дым Б', zone: '04', id: 'd1' }, { name: 'Дым Б2', zone: '04', id: 'd2' }];
  await open(site('Объект А', a, [FORMULA]));
  assert.deepEqual(seen, []);

  // From now on the store refuses the library.
  await page.evaluate(() => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key === 'dahua_devices_v1') throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return setItem.call(this, key, value);
    };
  });
  await open(site('Объект Б', b, ['01204001010100=01204002050100']));
  assert.deepEqual(seen, ['Рабочая копия не сохранена: хранилище веб-просмотра заполнено (QuotaExceededError: The quota '
    + 'has been exceeded.). Не сохранено: список устройств.\nИзменения остаются в программе до её закрытия. '
    + 'Сохраните объект в файл.'], 'told once, in Russian');
  // The store holds Б's formulas and name beside А's library.
  const store = await storeOf(page);
  assert.deepEqual(JSON.parse(store[DEVICES_KEY]), a);
  assert.equal(JSON.parse(store.dahua_site).name, 'Объект Б');

  await restart(page);
  const torn = 'Рабочая копия не была сохранена полностью: список устройств. Сохраните объект в файл.';
  assert.equal(seen.length, 2);
  assert.equal(seen[1], torn);
  assert.equal(await page.evaluate(() => document.title), '• Объект Б — Vostrel · Dahua АПС');
  assert.equal(await page.isVisible('#siteMark'), true);
  await page.click('#btnNotices');
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#noticeList .notice-text')].map((n) => n.textContent)), [torn]);
  // Told at the start after the tear, not at every start after it.
  await restart(page);
  assert.equal(seen.length, 2);
  assert.equal(await page.evaluate(() => document.title), '• Объект Б — Vostrel · Dahua АПС');
  assert.deepEqual(errors, []);
  await page.close();
});
