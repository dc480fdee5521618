// Keys and contrast for a long day's work: axe-core finds nothing critical
// or serious in any view, empty or at a site's size, light or dark; the
// editor is a few key presses from the start of the page; a long list is one
// stop of the Tab key, moved inside with the arrows and the page keys; the
// header's links give the focus to their card; nothing focused hides under
// the header, whose own controls show a ring that stands out on its red.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openBrowser } from './browser.mjs';
import { startWith, ready } from './helpers.mjs';
import { frames } from './windowed_view.mjs';
import { makeDevices, makeFormulas } from '../../bench/site.mjs';

const AXE = path.resolve('node_modules/axe-core/axe.min.js');

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const devices = makeDevices(2000, 99);
// A site with marked formulas among them: a repeat and a malformed one.
const formulas = [...makeFormulas(5000, devices, 1025), '0120300101010100=', '0120300101010100=0120300105010100'];
const SITES = { empty: {}, site: { devices, formulas } };

async function startThemed(site, theme) {
  const opened = await startWith(browser, site);
  await opened.page.evaluate((t) => localStorage.setItem('dahua_theme', t), theme);
  await opened.page.reload();
  await ready(opened.page);
  return opened;
}

// The critical and serious findings of axe-core in `context` (a selector,
// or the whole document), each with the first few elements it names.
async function findings(page, context = null) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: AXE });
  return page.evaluate(async (ctx) => {
    const result = await axe.run(ctx ? document.querySelector(ctx) : document, { resultTypes: ['violations'] });
    return result.violations.filter((v) => v.impact === 'critical' || v.impact === 'serious')
      .map((v) => `${v.id} (${v.impact}) ×${v.nodes.length}: ${v.nodes.slice(0, 3).map((n) => `${n.target.join(' ')} — ${n.failureSummary.split('\n').slice(1, 2).join('')}`).join(' | ')}`);
  }, context);
}

const showVerify = async (page, button) => {
  await page.click(button);
  await page.evaluate(() => $('verifyOut').scrollIntoView());
};

// Every view of the page, one after another, in the verification area
// each of its own: the whole page with the sections that open (the help,
// the device form with its range row, the notices, the wizard's matrix),
// then the schema, the matrices, the design checks.
const VIEWS = [
  ['the page', null, async () => {}],
  ['the opened sections', null, (page) => page.evaluate(() => {
    document.querySelector('details.help').open = true;
    $('addWrap').open = true;
    $('btnRange').click();
    toast('Проверка');
  })],
  // A large table draws the cells on screen only: each is brought into view.
  ['the wizard\'s zone matrix', '#matrixBox', async (page) => {
    await page.click('#btnMatrix');
    await page.evaluate(() => $('matrixBox').scrollIntoView());
    // At a site's size the matrix is there, its boxes drawn.
    if (await page.evaluate(() => !$('matrixBox').hidden)) await page.waitForSelector('#matrixBox td input');
  }],
  ['the notices', '#noticePanel', (page) => page.click('#btnNotices')],
  ['the recent files', '#recentPanel', async (page) => {
    await page.keyboard.press('Escape');
    // Two files saved: the newest first.
    await page.evaluate(() => ['Офис.vostrel', '/home/наладчик/объекты/Склад.vostrel']
      .forEach((file) => core.siteSaved(file.includes('/') ? file : '', core.fileNameOf(file), '')));
    await page.click('#btnSiteRecent');
    await page.waitForSelector('#recentList li');
    // Greyed as the program shows a file no longer found.
    await page.evaluate(() => document.querySelector('#recentList li').classList.add('missing'));
  }],
  ['the link schema', '#verifyOut', (page) => showVerify(page, '#btnSchema')],
  ['the zone link matrix', '#verifyOut', (page) => showVerify(page, '#btnZoneMx')],
  ['the cause-and-effect matrix', '#verifyOut', (page) => showVerify(page, '#btnCeMatrix')],
  ['the design checks', '#verifyOut', (page) => showVerify(page, '#btnDesign')],
];

for (const [size, site] of Object.entries(SITES)) {
  for (const theme of ['light', 'dark']) {
    test(`axe-core: no critical or serious finding, ${size}, ${theme}`, async () => {
      const { page, errors } = await startThemed(site, theme);
      const found = [];
      for (const [view, context, open] of VIEWS) {
        await open(page);
        await frames(page, 2);
        for (const f of await findings(page, context)) found.push(`${view}: ${f}`);
      }
      // The notices panel closed again, and the page once more with all of it.
      await page.keyboard.press('Escape');
      assert.deepEqual(found, []);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
}

// Where the focus is: the element's id, or its tag and class, and whether it
// is inside the editor's rows.
const focusOf = (page) => page.evaluate(() => {
  const el = document.activeElement;
  return { id: el.id, what: `${el.tagName.toLowerCase()}.${el.className}`, editor: !!el.closest('#triggers, #actions'),
    href: el.getAttribute('href') };
});

// The keys from the start of the page to the first editor field, as a user
// takes them: Tab until a link to the editor has the focus, Enter on it,
// Tab until a field of the editor has it.
async function roadToEditor(page, press) {
  const pressed = [];
  const key = async (k) => { pressed.push(k); await press(k); return focusOf(page); };
  let at = await focusOf(page);
  while (at.href !== '#cardEditor' && pressed.length < 40) at = await key('Tab');
  at = await key('Enter');
  while (!at.editor && pressed.length < 40) at = await key('Tab');
  return { pressed, at };
}

test('the first editor field is at most 10 key presses from the start of the page at a site\'s size', async () => {
  const { page, errors } = await startWith(browser, { devices, formulas });
  const { pressed, at } = await roadToEditor(page, (k) => page.keyboard.press(k));
  assert.ok(at.editor, `the focus ends on ${at.what}`);
  assert.ok(pressed.length <= 10, `${pressed.length} presses: ${pressed.join(' ')}`);
  assert.equal(at.what, 'input.devFilter');
  // The heading the link gave the focus to is below the header, in view.
  const clear = await page.evaluate(() => {
    const header = document.querySelector('header.top').getBoundingClientRect();
    const field = document.activeElement.getBoundingClientRect();
    return field.top >= header.bottom && field.bottom <= window.innerHeight;
  });
  assert.ok(clear, 'the first field is clear of the header');
  assert.deepEqual(errors, []);
  await page.close();
});

test('Tab crosses each long list in one press, and the header links give the focus to their card', async () => {
  const { page, errors } = await startWith(browser, { devices, formulas });
  // From the device search on, each press of Tab: the device list and the
  // formula list are each one stop among the page's controls.
  await page.focus('#devSearch');
  const stops = [];
  while (stops.at(-1) !== 'btnDb' && stops.length < 80) {
    await page.keyboard.press('Tab');
    stops.push(await page.evaluate(() => {
      const el = document.activeElement;
      const list = el.closest('#devlist, #list');
      return list ? list.id : el.id || el.className;
    }));
  }
  for (const list of ['devlist', 'list']) {
    assert.equal(stops.filter((s) => s === list).length, 1, `${list}: ${stops.join(' ')}`);
  }
  // The link of each card moves the focus to the card's heading, in view
  // just below the header; the next Tab goes on inside the card.
  for (const [link, card] of [['navList', 'cardList'], ['navEditor', 'cardEditor'], ['navDevices', 'cardDevices']]) {
    await page.focus(`#${link}`);
    await page.keyboard.press('Enter');
    const at = await page.evaluate((id) => {
      const heading = document.querySelector(`#${id} h2`);
      const header = document.querySelector('header.top').getBoundingClientRect();
      return { focused: document.activeElement === heading, below: heading.getBoundingClientRect().top - header.bottom };
    }, card);
    assert.ok(at.focused, `${link}: the heading has the focus`);
    assert.ok(at.below >= 0 && at.below <= 16, `${link}: ${at.below}px below the header`);
    await page.keyboard.press('Tab');
    assert.ok(await page.evaluate((id) => !!document.activeElement.closest(`#${id}`), card), `${link}: Tab goes on in the card`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

// The formula item that has the focus: its place in the list and its text,
// and whether it is wholly in view in the list's box and below the header.
const focusedItem = (page) => page.evaluate(() => {
  const list = document.getElementById('list');
  const li = document.activeElement.closest('#list > li');
  if (!li) return null;
  const box = list.parentElement.getBoundingClientRect();
  const r = li.getBoundingClientRect();
  const header = document.querySelector('header.top').getBoundingClientRect();
  return {
    index: list._window.start + [...list.children].indexOf(li),
    text: li.querySelector('.ftext').textContent,
    onItem: document.activeElement === li,
    inView: r.top >= box.top - 1 && r.bottom <= box.bottom + 1 && r.top >= header.bottom,
    stops: list.querySelectorAll('[tabindex="0"]').length,
  };
});

test('a long drawn list is one Tab stop, moved inside with the arrows, Home, End and the page keys', async () => {
  const { page, errors } = await startWith(browser, { devices, formulas });
  await page.focus('#btnClearList');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  // Shift+Tab from the toolbar comes back to the list's stop: its first item.
  let at = await focusedItem(page);
  assert.deepEqual([at?.index, at?.onItem, at?.stops], [0, true, 1], JSON.stringify(at));
  const moves = [
    ['ArrowDown', (i) => i === 1], ['ArrowDown', (i) => i === 2], ['ArrowUp', (i) => i === 1],
    ['End', (i) => i === formulas.length - 1], ['ArrowUp', (i) => i === formulas.length - 2],
    ['PageUp', (i) => i < formulas.length - 5 && i > formulas.length - 40], ['Home', (i) => i === 0],
    ['PageDown', (i) => i > 4 && i < 40], ['ArrowDown', null],
  ];
  let last = 0;
  for (const [key, where] of moves) {
    await page.keyboard.press(key);
    await frames(page, 2);
    at = await focusedItem(page);
    assert.ok(at, `${key}: the focus left the list`);
    assert.ok(where ? where(at.index) : at.index === last + 1, `${key}: item ${at.index}`);
    assert.equal(at.text, formulas[at.index], `${key}: the item is the one at its place`);
    assert.ok(at.inView, `${key}: item ${at.index} is not wholly in view`);
    assert.equal(at.stops, 1, `${key}: one stop`);
    last = at.index;
  }
  // Right and Left go between the item and its buttons; Enter on ✕ deletes
  // that formula, and the focus stays on the one now at its place.
  for (let i = 0; i < 3; i++) await page.keyboard.press('ArrowRight');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.act), 'del');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.act), 'copy');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Enter');
  await page.waitForFunction((n) => core.formulas().length === n, formulas.length - 1);
  await frames(page, 2);
  at = await focusedItem(page);
  assert.equal(at?.index, last, 'the focus stays at the deleted item\'s place');
  assert.equal(at.text, formulas[last + 1]);
  // Tab leaves the list for the toolbar under it.
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'btnDb');
  // The item that holds the stop scrolled out of what is drawn: Shift+Tab
  // comes back to it all the same, drawn again and in view.
  await page.evaluate(() => { const box = $('listBox'); box.scrollTop = box.scrollHeight / 2; });
  await frames(page, 3);
  assert.ok(await page.evaluate(() => $('list')._window.start > 100), 'the window moved on');
  await page.keyboard.press('Shift+Tab');
  await frames(page, 2);
  at = await focusedItem(page);
  assert.deepEqual([at?.index, at?.text, at?.inView, at?.stops], [last, formulas[last + 1], true, 1]);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a zone matrix is one Tab stop, its tick boxes reached by the arrow keys', async () => {
  const { page, errors } = await startWith(browser, { devices, formulas });
  await page.click('#btnMatrix');
  await frames(page, 2);
  await page.focus('#genDelay');
  // Tab from the delay field: the wizard's buttons, then the matrix once.
  const stops = [];
  for (let i = 0; i < 10; i++) {
    await page.keyboard.press('Tab');
    stops.push(await page.evaluate(() => (document.activeElement.closest('table.mx') ? 'matrix' : document.activeElement.id)));
  }
  assert.equal(stops.filter((s) => s === 'matrix').length, 1, stops.join(' '));
  await page.focus('#btnMatrix');
  for (let i = 0; i < 10 && !(await page.evaluate(() => !!document.activeElement.closest('table.mx'))); i++) await page.keyboard.press('Tab');
  const cell = () => page.evaluate(() => {
    const box = document.activeElement;
    const r = box.getBoundingClientRect();
    const area = $('matrixBox').getBoundingClientRect();
    const heads = document.querySelector('#matrixBox table.mx tr').getBoundingClientRect();
    return { at: Number(box.dataset.at), checked: box.checked, inView: r.top >= heads.bottom - 1 && r.bottom <= area.bottom + 1 };
  });
  const n = await page.evaluate(() => core.matrixSetup().zones.length);
  assert.deepEqual((await cell()).at, 0);
  for (const [key, at] of [['ArrowRight', 1], ['ArrowDown', n + 1], ['End', 2 * n - 1], ['Home', n], ['Control+End', n * n - 1], ['Control+Home', 0], ['PageDown', null]]) {
    await page.keyboard.press(key);
    await frames(page, 2);
    const c = await cell();
    if (at !== null) assert.equal(c.at, at, key);
    else assert.ok(c.at % n === 0 && c.at > n, `${key}: ${c.at}`);
    assert.ok(c.inView, `${key}: box ${c.at} is hidden under the heads or out of the box`);
  }
  await page.keyboard.press('Space');
  assert.equal((await cell()).checked, true);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the header\'s controls show a white focus ring on its red, and a new editor row takes the focus', async () => {
  const { page, errors } = await startWith(browser, {});
  const rings = [];
  await page.focus('#skipEditor');
  for (let i = 0; i < 16; i++) {
    await page.keyboard.press('Tab');
    rings.push(await page.evaluate(() => {
      const el = document.activeElement;
      if (!el.closest('header.top')) return null;
      const s = getComputedStyle(el);
      return `${el.id}: ${s.outlineStyle} ${s.outlineWidth} ${s.outlineColor}`;
    }));
  }
  const header = rings.filter(Boolean);
  assert.ok(header.length >= 12, header.join('\n'));
  for (const ring of header) assert.match(ring, /: solid 2px rgb\(255, 255, 255\)$/);
  // A row added by its button takes the focus, in view.
  for (const [button, side] of [['btnAddTrig', 'triggers'], ['btnAddAct', 'actions']]) {
    await page.focus(`#${button}`);
    await page.keyboard.press('Enter');
    const at = await page.evaluate((id) => {
      const rows = document.getElementById(id).children;
      const header = document.querySelector('header.top').getBoundingClientRect();
      const r = document.activeElement.getBoundingClientRect();
      return { row: document.activeElement.closest('.row') === rows[rows.length - 1], rows: rows.length, clear: r.top >= header.bottom };
    }, side);
    assert.deepEqual(at, { row: true, rows: 2, clear: true }, button);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('a field the focus comes to under the sticky header is brought clear of it', async () => {
  const { page, errors } = await startWith(browser, { devices, formulas });
  // The page scrolled so that the editor's first field sits behind the header.
  await page.evaluate(() => {
    const header = document.querySelector('header.top').getBoundingClientRect();
    const field = document.querySelector('#triggers .devFilter').getBoundingClientRect();
    window.scrollBy(0, field.top - header.bottom / 2);
  });
  await page.focus('#btnAddTrig');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  const at = await page.evaluate(() => {
    const header = document.querySelector('header.top').getBoundingClientRect();
    const r = document.activeElement.getBoundingClientRect();
    return { what: document.activeElement.className, below: r.top - header.bottom };
  });
  assert.equal(at.what, 'devFilter');
  assert.ok(at.below >= 0, `the field is ${-at.below}px under the header`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the design findings, a long list under a heading in the verification area, move with the keys too', async () => {
  const { page, errors } = await startWith(browser, { devices, formulas });
  await page.click('#btnDesign');
  await frames(page, 2);
  // The toolbar's last button, then the findings.
  await page.focus('#cardVerify .toolbar button:last-of-type');
  await page.keyboard.press('Tab');
  const at = () => page.evaluate(() => {
    const li = document.activeElement.closest('ul.design > li');
    const r = li?.getBoundingClientRect();
    const box = document.getElementById('verifyOut').getBoundingClientRect();
    return li && { finding: Number(li.dataset.finding), count: li.parentElement._window.count,
      inView: r.top >= box.top - 1 && r.bottom <= box.bottom + 1 };
  });
  const first = await at();
  assert.ok(first && first.finding === 0 && first.count > 300, JSON.stringify(first));
  for (const [key, finding] of [['ArrowDown', 1], ['End', first.count - 1], ['ArrowUp', first.count - 2], ['Home', 0]]) {
    await page.keyboard.press(key);
    await frames(page, 2);
    assert.deepEqual(await at(), { finding, count: first.count, inView: true }, key);
  }
  assert.deepEqual(errors, []);
  await page.close();
});
