// A site's size: the device and formula lists draw what is on screen and
// keep the page's height, scrolling brings the rest, each item's buttons act
// on that item wherever it is in the list; the editor's device lists are
// filled when the user comes to them.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser } from './browser.mjs';
import { startWith, stateOf, pickDevice, rowSel } from './helpers.mjs';
import { makeDevices, makeFormulas } from '../../bench/site.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const devices = makeDevices(2000, 99);
const formulas = makeFormulas(5000, devices, 1025);

// A few frames, in which the page draws what scrolling brought into view.
const frames = (page) => page.evaluate(() => new Promise((resolve) => {
  let n = 0;
  const next = () => (++n === 4 ? setTimeout(resolve) : requestAnimationFrame(next));
  requestAnimationFrame(next);
}));

// The drawn items of a list, with their texts; the height of all its items
// (drawn or stood in for) and of the box it scrolls in.
const drawn = async (page, id) => {
  await frames(page);
  return page.evaluate((listId) => {
    const list = document.getElementById(listId);
    return {
      count: list.children.length,
      texts: [...list.children].map((li) => li.querySelector('.ftext, .dnm')?.textContent ?? li.textContent),
      height: list.getBoundingClientRect().height,
      box: list.parentElement.getBoundingClientRect().height,
    };
  }, id);
};

// Brings the list's box onto the screen and scrolls the point `fraction`
// down its items to the middle of the box.
const scrollTo = (page, id, fraction) => page.evaluate(([listId, f]) => {
  const box = document.getElementById(listId).parentElement;
  box.scrollIntoView({ block: 'center' });
  box.scrollTop = box.scrollHeight * f - box.clientHeight / 2;
}, [id, fraction]);

test('a list of thousands draws a screen of items, keeps its height, and scrolling brings the rest', async () => {
  const { page, errors } = await startWith(browser, { devices, formulas });
  for (const [id, all, first, last] of [
    ['devlist', devices.length, devices[0].name, devices[devices.length - 1].name],
    ['list', formulas.length, formulas[0], formulas[formulas.length - 1]],
  ]) {
    await scrollTo(page, id, 0);
    const top = await drawn(page, id);
    assert.ok(top.count > 5 && top.count < 300, `${id}: ${top.count} items drawn`);
    assert.equal(top.texts[0], first);
    // About the height of every item: 30 px at the least, in a box of at
    // most 60 % of the window.
    assert.ok(top.height > all * 30, `${id}: ${top.height}px for ${all} items`);
    assert.ok(top.box <= 0.6 * (await page.evaluate(() => window.innerHeight)) + 1, `${id}: a box of ${top.box}px`);
    await scrollTo(page, id, 1);
    const bottom = await drawn(page, id);
    assert.equal(bottom.texts.at(-1), last, id);
    assert.ok(bottom.count < 300);
  }
  const count = await page.textContent('#listCount');
  assert.equal(count, String(formulas.length));
  assert.deepEqual(errors, []);
});

// What the box shows at its middle in the first frame after a key: read in
// an animation frame asked for as the key went down, which runs before any
// the list asks for on hearing of a scroll (`__afterKey`, a promise).
const AFTER_KEY = (listId) => {
  window.__afterKey = new Promise((resolve) => {
  const box = document.getElementById(listId).parentElement;
  box.addEventListener('keydown', () => requestAnimationFrame(() => {
    const r = box.getBoundingClientRect();
    const at = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)?.closest('li');
    const list = document.getElementById(listId);
    resolve(at?.parentElement === list
      ? { index: list._window.start + [...list.children].indexOf(at), top: box.scrollTop, end: box.scrollHeight - box.clientHeight }
      : null);
  }), { once: true });
  });
};

test('End, Home and the page keys in a long list show its rows in the first frame after the key', async () => {
  const { page, errors } = await startWith(browser, { devices, formulas });
  for (const [id, count] of [['list', formulas.length], ['devlist', devices.length]]) {
    await scrollTo(page, id, 0);
    await frames(page);
    // A click on an item's text gives its box the keys.
    await page.click(`#${id} > li:nth-child(2) ${id === 'list' ? '.ftext' : '.dnm'}`);
    const seen = {};
    for (const key of ['End', 'PageUp', 'Home', 'PageDown']) {
      await page.evaluate(AFTER_KEY, id);
      await page.keyboard.press(key);
      seen[key] = await page.evaluate(() => Promise.race([window.__afterKey, new Promise((r) => setTimeout(() => r('no key'), 5000))]));
      assert.notEqual(seen[key], 'no key', `${id}, ${key}: the key did not reach the box`);
      assert.ok(seen[key], `${id}, ${key}: no row at the middle of the box in the first frame`);
    }
    assert.ok(seen.End.index > count - 30, `${id}: End shows item ${seen.End.index}`);
    assert.ok(Math.abs(seen.End.top - seen.End.end) <= 1, `${id}: End leaves the box short of its end`);
    assert.ok(seen.PageUp.index < seen.End.index && seen.PageUp.index > count - 60, `${id}: PageUp shows ${seen.PageUp.index}`);
    assert.ok(seen.Home.index < 15 && seen.Home.top === 0, `${id}: Home shows ${seen.Home.index}`);
    assert.ok(seen.PageDown.index > seen.Home.index, `${id}: PageDown shows ${seen.PageDown.index}`);
  }
  assert.deepEqual(errors, []);
});

test('an item deep in a long list is the one its buttons act on', async () => {
  const { page, errors } = await startWith(browser, { devices, formulas });
  await scrollTo(page, 'list', 0.6);
  await frames(page);
  const [index, text] = await page.evaluate(() => {
    const list = document.getElementById('list');
    const li = [...list.children].find((e) => e.getBoundingClientRect().top > 100);
    const at = [list._window.start + [...list.children].indexOf(li), li.querySelector('.ftext').textContent];
    li.querySelector('[data-act="del"]').click();
    return at;
  });
  assert.ok(index > 2000, `item ${index}`);
  const { formulas: after } = await stateOf(page);
  assert.deepEqual(after, [...formulas.slice(0, index), ...formulas.slice(index + 1)]);
  assert.equal(text, formulas[index]);

  // A device's ✎ far down the library fills the form with that device.
  await scrollTo(page, 'devlist', 0.9);
  await frames(page);
  const d = await page.evaluate(() => {
    const li = [...document.querySelectorAll('#devlist > li.dev')].find((e) => e.getBoundingClientRect().top > 100);
    li.querySelector('[data-act="edit"]').click();
    return [li.querySelector('[data-act="edit"]').dataset.id, document.getElementById('fName').value];
  });
  const record = devices.find((x) => x.id === d[0]);
  assert.ok(devices.indexOf(record) > 1500);
  assert.equal(d[1], record.name);
  assert.deepEqual(errors, []);
});

test('a change inside a long list\'s window remakes only the items that are new there, and the window shows the list as it is', async () => {
  const { page, errors } = await startWith(browser, { devices, formulas });
  // Marks the drawn items; after `act`, gives what the list shows from the
  // first drawn item on, and how many of its items were made anew.
  const after = (id, act) => page.evaluate(async ([listId, act]) => {
    const list = document.getElementById(listId);
    for (const li of list.children) li.kept = true;
    const li = [...list.children].find((e) => e.getBoundingClientRect().top > list.parentElement.getBoundingClientRect().top + 60);
    if (act === 'undo') document.getElementById('btnUndo').click();
    else li.querySelector('[data-act="del"]').click();
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve))));
    const items = [...list.children];
    return {
      start: list._window.start,
      texts: items.map((e) => e.querySelector('.ftext, .dnm').textContent),
      made: items.filter((e) => !e.kept).length,
      count: items.length,
    };
  }, [id, act]);
  for (const [id, before, text, del] of [
    ['list', formulas, (f) => f, async () => (await stateOf(page)).formulas],
    ['devlist', devices.map((d) => d.name), (d) => d, async () => (await stateOf(page)).devices.map((d) => d.name)],
  ]) {
    await scrollTo(page, id, 0.5);
    await frames(page);
    for (const act of ['del', 'undo']) {
      const shown = await after(id, act);
      const now = await del();
      assert.equal(now.length, act === 'del' ? before.length - 1 : before.length, `${id} ${act}`);
      assert.deepEqual(shown.texts, now.slice(shown.start, shown.start + shown.count).map(text), `${id} ${act}: the window shows the list`);
      assert.ok(shown.made <= 2, `${id} ${act}: ${shown.made} of ${shown.count} items made anew`);
    }
  }
  assert.deepEqual(errors, []);
});

test('a search that leaves few devices draws them all; a short list is drawn whole', async () => {
  const { page } = await startWith(browser, { devices, formulas: formulas.slice(0, 300) });
  await page.fill('#devSearch', 'зона 07');
  const found = await drawn(page, 'devlist');
  const expected = devices.filter((x) => x.zone === '07').map((x) => x.name);
  assert.deepEqual(found.texts, expected);
  assert.equal((await drawn(page, 'list')).count, 300);
});

test('a device list in the editor holds the chosen device until the user comes to it, then every device', async () => {
  const { page, errors } = await startWith(browser, { devices: devices.slice(0, 400) });
  const select = (n) => `${rowSel('triggers', n)} select.dev`;
  const options = (n) => page.evaluate((sel) => [...document.querySelector(sel).options].map((o) => o.value), select(n));
  assert.deepEqual(await options(1), ['']);
  await pickDevice(page, 'triggers', 1, 'd7');
  assert.equal((await options(1)).length, 401);
  assert.equal(await page.inputValue(select(1)), 'd7');

  // Rows moved in from a formula hold their devices in lists not yet
  // opened; renaming a device renames its entry there, deleting it empties
  // the choice.
  await pickDevice(page, 'actions', 1, 'd5');
  await page.click('#btnAddF');
  await page.click('#list > li:nth-child(1) [data-act="edit"]');
  assert.deepEqual(await options(1), ['', 'd7']);
  const shown = () => page.evaluate((sel) => document.querySelector(sel).selectedOptions[0].textContent, select(1));
  assert.match(await shown(), new RegExp(`^${devices[6].name} · `));
  // (The editor has scrolled to the formula; the library is above.)
  await page.evaluate(() => window.scrollTo({ top: 0, behavior: 'instant' }));
  await frames(page);
  await page.click('#devlist [data-act="edit"][data-id="d7"]');
  await page.fill('#fName', 'Переименованный');
  await page.click('#btnAddDev');
  assert.deepEqual(await options(1), ['', 'd7']);
  assert.match(await shown(), /^Переименованный · /);
  await page.evaluate(() => window.scrollTo({ top: 0, behavior: 'instant' }));
  await frames(page);
  await page.click('#devlist [data-act="del"][data-id="d7"]');
  assert.deepEqual(await options(1), ['']);

  // Keyboard and mouse both open a list in full before they move its choice.
  await page.click('#btnAddTrig');
  assert.deepEqual(await options(2), ['']);
  await page.focus(select(2));
  await page.keyboard.press('ArrowDown');
  assert.equal((await options(2)).length, 400);
  assert.equal(await page.inputValue(select(2)), 'd1');
  await page.click('#btnAddTrig');
  await page.dispatchEvent(select(3), 'mousedown');
  assert.equal((await options(3)).length, 400);
  assert.deepEqual(errors, []);
});

test('every card is within reach at a site\'s size: the header stays, its links bring each heading below it', async () => {
  const { page, errors } = await startWith(browser, { devices, formulas });
  const screens = await page.evaluate(() => document.documentElement.scrollHeight / window.innerHeight);
  assert.ok(screens < 6, `the page is ${screens} screens tall`);
  for (const [link, card] of [['navVerify', 'cardVerify'], ['navDevices', 'cardDevices'], ['navList', 'cardList'],
    ['navEditor', 'cardEditor'], ['navWizard', 'cardWizard']]) {
    await page.click(`#${link}`);
    await frames(page);
    const at = await page.evaluate((id) => {
      const header = document.querySelector('header.top').getBoundingClientRect();
      const heading = document.querySelector(`#${id} h2`).getBoundingClientRect();
      const end = Math.ceil(window.scrollY + window.innerHeight) >= document.documentElement.scrollHeight - 1;
      return { header: header.top, below: heading.top - header.bottom, end };
    }, card);
    assert.equal(at.header, 0, `${link}: the header stays in view`);
    assert.ok((at.below >= 0 && at.below <= 16) || (at.end && at.below > 0), `${link}: ${JSON.stringify(at)}`);
  }
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('.top-nav a')].map((a) => [a.id, a.textContent])),
    [['navDevices', 'Устройства'], ['navEditor', 'Редактор'], ['navWizard', 'Мастер'], ['navList', 'Формулы'],
      ['navVerify', 'Проверка']]);
  assert.deepEqual(errors, []);
  await page.close();
});
