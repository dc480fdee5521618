// What the page tests of the library, the editor, the formula list and the
// device list file share: starting the page with a given stored state,
// reading what it shows, and answering its questions.
import { openPage } from './browser.mjs';

export const DEVICES_KEY = 'dahua_devices_v1';
export const FORMULAS_KEY = 'dahua_formulas_v1';

export async function ready(page) {
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready', null, { timeout: 20000 });
}

// Opens the page on a store that holds exactly these lists (nothing for a
// list that is not given), as a start of the program would find it.
export async function startWith(browser, { devices, formulas } = {}) {
  const opened = await openPage(browser);
  await opened.page.evaluate(([keys, d, f]) => {
    localStorage.clear();
    if (d) localStorage.setItem(keys[0], JSON.stringify(d));
    if (f) localStorage.setItem(keys[1], JSON.stringify(f));
  }, [[DEVICES_KEY, FORMULAS_KEY], devices, formulas]);
  await opened.page.reload();
  await ready(opened.page);
  return opened;
}

// A device record as the form makes it (member order included).
export function device(id, name, zone, addr, type, { ppkp = '01', shs = '2' } = {}) {
  return { name, ppkp, shs, zone, addr, type, id };
}

// The toast's text, or null before the first toast. `clearToast` empties it,
// so that a test can tell whether an action showed one.
export const toastText = (page) => page.evaluate(() => document.getElementById('toast')?.textContent ?? null);
export const clearToast = (page) => page.evaluate(() => {
  const box = document.getElementById('toast');
  if (box) box.textContent = '';
});
// The toast that `action` shows ('' when it shows none).
export async function toastOf(page, action) {
  await clearToast(page);
  await action();
  return (await toastText(page)) ?? '';
}

// What runs in the page once what was just done is on screen: the page
// writes its store after that frame.
export const AFTER_FRAME = 'new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)))';
export const afterFrame = (page) => page.evaluate(AFTER_FRAME);

// The working state as core holds it, the two stored texts (as written after
// the frame) and the number of undo steps.
export const stateOf = async (page) => { await afterFrame(page); return page.evaluate(([dk, fk]) => ({
  devices: core.devices(),
  formulas: core.formulas(),
  seq: core.seq(),
  steps: core.historySize(),
  stored: { devices: localStorage.getItem(dk), formulas: localStorage.getItem(fk) },
}), [DEVICES_KEY, FORMULAS_KEY]); };

// Everything the page shows of the working state and the editor.
export const viewOf = (page) => page.evaluate(() => {
  const texts = (sel) => [...document.querySelectorAll(sel)].map((e) => e.textContent);
  const rows = (side) => [...document.getElementById(side).children].map((row) => ({
    opHidden: row.querySelector('.op').hidden,
    op: row.querySelector('select.opsel').value,
    dev: row.querySelector('select.dev').value,
    shown: row.querySelector('select.dev').selectedOptions[0]?.textContent ?? null,
    // What the list offers once the user comes to it.
    options: (row.querySelector('select.dev').dispatchEvent(new FocusEvent('focusin', { bubbles: true })),
      [...row.querySelector('select.dev').options].map((o) => o.textContent)),
    act: row.querySelector('select.zz')?.value,
    delay: row.querySelector('input.del')?.value,
  }));
  return {
    devCount: document.getElementById('devCount').textContent,
    devlist: [...document.getElementById('devlist').children].map((li) => (li.classList.contains('dev')
      ? `${li.querySelector('.dnm').textContent} ${li.querySelector('.dcode').textContent} ${li.querySelector('.dtype').textContent}`
      : `[${li.className}] ${li.textContent}`)),
    listCount: document.getElementById('listCount').textContent,
    list: texts('#list > li .ftext'),
    listIssues: [document.getElementById('listIssues').className, document.getElementById('listIssues').textContent],
    out: document.getElementById('outBox').textContent,
    status: [document.getElementById('status').className, document.getElementById('status').textContent],
    warn: document.getElementById('warn').hidden ? null : texts('#warn > *'),
    parse: (() => {
      const copy = document.getElementById('parse').cloneNode(true);
      copy.querySelectorAll('br').forEach((br) => br.replaceWith('\n'));
      return copy.textContent;
    })(),
    triggers: rows('triggers'),
    actions: rows('actions'),
  };
});

// The formula card is current when recomputing it from its rows changes
// nothing; otherwise what it showed and what it should show.
export async function editorIsCurrent(page) {
  const shown = await viewOf(page);
  await page.evaluate(() => $('triggers').dispatchEvent(new Event('input')));
  const fresh = await viewOf(page);
  return ['out', 'status', 'warn', 'parse'].every((k) => JSON.stringify(shown[k]) === JSON.stringify(fresh[k]))
    || { shown: [shown.out, shown.status, shown.warn], fresh: [fresh.out, fresh.status, fresh.warn] };
}

// Answers the next yes/no question and gives its text.
export function answerNext(page, yes) {
  return new Promise((resolve) => {
    page.once('dialog', async (dialog) => {
      const text = dialog.message();
      if (yes) await dialog.accept();
      else await dialog.dismiss();
      resolve(text);
    });
  });
}

// Every question the page asks from now on, each answered "no".
export function questionsAsked(page) {
  const asked = [];
  page.on('dialog', async (dialog) => {
    asked.push(dialog.message());
    await dialog.dismiss();
  });
  return asked;
}

// Editor rows: `side` is 'triggers' or 'actions', `n` counts from 1.
export const rowSel = (side, n) => `#${side} > .row:nth-child(${n})`;
// A device list is filled when the user comes to it, so it is focused first.
export async function pickDevice(page, side, n, id) {
  await page.focus(`${rowSel(side, n)} select.dev`);
  await page.selectOption(`${rowSel(side, n)} select.dev`, id);
}

// Fills the device form; `type` null leaves the type list with no choice
// (as a record whose type is none of the choices does).
export async function fillForm(page, fields) {
  await page.evaluate(() => { document.getElementById('addWrap').open = true; });
  if (fields.any === false) await page.setChecked('#fAny', false);
  const ids = { name: 'fName', ppkp: 'fPpkp', shs: 'fShs', zone: 'fZone', addr: 'fAddr' };
  for (const [key, id] of Object.entries(ids)) if (key in fields) await page.fill(`#${id}`, fields[key]);
  if (fields.type === null) {
    await page.evaluate(() => {
      const list = document.getElementById('fType');
      list.selectedIndex = -1;
      list.dispatchEvent(new Event('change', { bubbles: true }));
    });
  } else if (fields.type !== undefined) {
    await page.selectOption('#fType', fields.type);
  }
  if (fields.any === true) await page.setChecked('#fAny', true);
}

// What `action` puts on the clipboard ('' for nothing: the clipboard is
// emptied first) and the toast it shows. The page writes the clipboard
// before its toast, so the toast tells that the copy is done. The context
// needs the clipboard permissions (`grantClipboard`).
export async function copied(page, action) {
  await page.evaluate(() => navigator.clipboard.writeText(''));
  await clearToast(page);
  await action();
  await page.waitForFunction(() => document.getElementById('toast')?.textContent);
  return { clip: await page.evaluate(() => navigator.clipboard.readText()), toast: await toastText(page) };
}

export const grantClipboard = (context) => context.grantPermissions(['clipboard-read', 'clipboard-write']);

// Elements that carry an inline event handler attribute.
export const inlineHandlers = (page) => page.evaluate(() => [...document.querySelectorAll('*')]
  .flatMap((el) => [...el.attributes].filter((a) => /^on/i.test(a.name)).map((a) => `${el.tagName} ${a.name}`)));
