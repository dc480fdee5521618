// The page at a site's size: each user action's median time at three sizes
// of the stored state, and its ratio to the smallest. A ratio near 1 means
// the action does not grow with the lists; a ratio near 5 at the largest
// means it grows with them in step. Times are read inside the page: from just before the
// event is dispatched to the end of the layout it causes, so that DOM work
// counts. The same measures run in headless Chromium and in the real window
// (WebKit, through its WebDriver) when a display and the built program are
// there, each with a table of its own. In Chromium the test sheet is also
// printed to a PDF once, with its pages, the time that took, the pages the
// sheet estimated and what the drawn sheet holds. In both, the report is
// made as a PDF once (the first press, its writer loaded with it), timed
// from the press to the progress's 100%, and a schedule of 10,000 rows is
// dropped on the page as a CSV and as a workbook, from the drop to its
// preview shown. Prints figures, judges nothing.
//
//   node bench/page_bench.mjs [REPETITIONS] [chromium|window]
//   (from the repository's root; both web views unless one is named; the
//   real window needs a display, e.g. under xvfb-run)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { openBrowser, PAGE_URL } from '../tests/page/browser.mjs';
import { windowMissing, startedWith } from './real_window.mjs';
import { makeDevices, makeFormulas } from './site.mjs';

const REPS = Number(process.argv[2] ?? 15);
const ONLY = process.argv[3] ?? null;
const STARTS = Math.max(3, Math.round(REPS / 3));

const SIZES = [
  { label: '2000/5000', devices: 2000, zones: 99, formulas: 5000 },
  { label: '5000/12000', devices: 5000, zones: 99, formulas: 12000 },
  { label: '10000/20000', devices: 10000, zones: 99, formulas: 20000 },
];
const SAID = `medians of ${REPS} repetitions (jumps: ${2 * REPS} a list); sizes devices/formulas `
  + SIZES.map((s) => s.label).join(', ');

// ---- the page --------------------------------------------------------------

// Notes the moment the page reports itself ready, after the layout of what it
// drew, in the page's own clock (zero at the start of navigation).
function noteReady() {
  new MutationObserver(() => {
    if (document.documentElement.dataset.state !== 'ready' || window.__readyAt) return;
    void document.body.offsetHeight;
    window.__readyAt = performance.now();
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
}

async function seed(page, devices, formulas) {
  await page.evaluate(([d, f]) => {
    localStorage.clear();
    localStorage.setItem('dahua_devices_v1', JSON.stringify(d));
    localStorage.setItem('dahua_formulas_v1', JSON.stringify(f));
  }, [devices, formulas]);
}

async function reloadReady(page) {
  await page.reload();
  await page.waitForFunction(() => window.__readyAt, null, { timeout: 120000 });
  return page.evaluate(() => {
    if (document.documentElement.dataset.state !== 'ready') throw new Error('the page did not start');
    return window.__readyAt;
  });
}

// Runs inside the page: every action `reps` times, each time with its
// unmeasured preparation first, and gives the measured times per action
// (`times`, [action, times] in order) and what the jumps in the long lists
// left on the screen (`jumps`, [list, counts]).
async function measureActions(reps) {
  const $ = (id) => document.getElementById(id);
  const settle = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const timed = (act) => {
    const t0 = performance.now();
    act();
    void document.body.offsetHeight;
    return performance.now() - t0;
  };
  const input = (el, value) => {
    el.value = value;
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };
  // A device list is filled when the user comes to it.
  const choose = (select, value) => {
    select.dispatchEvent(new FocusEvent('focusin', { bubbles: true }));
    select.value = value;
    select.dispatchEvent(new Event('input', { bubbles: true }));
    select.dispatchEvent(new Event('change', { bubbles: true }));
  };
  const deviceIds = () => core.devices().map((d) => d.id);
  const ofType = (types) => core.devices().filter((d) => types.includes(d.type)).map((d) => d.id);

  // Typing a word and taking it back, key by key.
  const keystrokes = (word) => {
    const keys = [];
    for (let i = 1; i <= word.length; i++) keys.push(word.slice(0, i));
    for (let i = word.length - 1; i >= 0; i--) keys.push(word.slice(0, i));
    return keys;
  };

  // The editor with one detector as the trigger and one sounder as the
  // action, so that every key composes a whole formula.
  const trigSelect = () => $('triggers').querySelector('select.dev');
  const actSelect = () => $('actions').querySelector('select.dev');
  const delayField = () => $('actions').querySelector('input.del');
  const detectors = ofType(['01', '02', '03']);
  const sounders = ofType(['05']);
  choose(trigSelect(), detectors[0]);
  choose(actSelect(), sounders[0]);
  $('addWrap').open = true;
  await settle();

  const out = {};

  // Jumps in the two long lists, to the end and back to the top, as the End
  // and Home keys or a drag of the scroll bar to its end make them. The list
  // draws what came into view in the frame after the scroll event; that
  // frame's time is taken from the event's handling to the end of its
  // layout, and the time until it is on the screen from the event to the
  // start of the frame after it (a web view begins no frame before the last
  // one is shown). What that frame showed is read at the start of the next:
  // the rows count as blank after a jump when, at the middle of the box, it
  // held no item with its content drawn (the list's padding, or items whose
  // content the web view skipped as off screen), or when it reached the
  // screen later than the display's next frame. Until then the screen shows
  // the box empty (where the web view scrolls the box itself, as for keys
  // and the scroll bar) or the rows from before the jump. Both web views
  // make sixty frames a second here (headless, and under Xvfb).
  const displayFrame = 1000 / 60;

  // Three points a little apart, so that the gap between two items is not
  // taken for padding.
  const drawnAtMiddle = (box, list) => {
    const r = box.getBoundingClientRect();
    const top = Math.max(r.top + box.clientTop, 0);
    const bottom = Math.min(r.top + box.clientTop + box.clientHeight, window.innerHeight);
    const x = r.left + box.clientLeft + box.clientWidth / 2;
    return [-8, 0, 8].some((dy) => {
      const item = document.elementFromPoint(x, (top + bottom) / 2 + dy)?.closest('li');
      return item?.parentElement === list
        && item.firstElementChild?.checkVisibility?.({ contentVisibilityAuto: true }) !== false;
    });
  };
  const jump = (box, list, toTop) => new Promise((resolve) => {
    const from = box.scrollTop;
    const onScroll = () => {
      const t0 = performance.now();
      requestAnimationFrame((frame) => {
        void document.body.offsetHeight;
        const handled = performance.now() - t0;
        requestAnimationFrame((next) => resolve({
          handled,
          shown: performance.now() - t0,
          drawn: drawnAtMiddle(box, list),
          late: next - frame > 1.5 * displayFrame,
        }));
      });
    };
    box.addEventListener('scroll', onScroll, { once: true });
    box.scrollTop = toTop ? 0 : box.scrollHeight;
    if (box.scrollTop === from) {
      box.removeEventListener('scroll', onScroll);
      resolve(null);
    }
  });
  const jumps = {};
  const boxes = [['formula list', $('listBox'), $('list')], ['device list', $('devlistBox'), $('devlist')]];
  for (const [name, box, list] of boxes) {
    box.scrollIntoView({ block: 'center', behavior: 'instant' });
    await settle();
    await settle();
    const seen = [];
    for (let r = 0; r < reps; r++) {
      for (const toTop of [false, true]) {
        seen.push(await jump(box, list, toTop));
        await settle();
      }
    }
    const made = seen.filter(Boolean);
    out[`${name}: a jump to its end or top, through the next frame`] = made.map((j) => j.handled);
    out[`${name}: the same, until that frame is on the screen`] = made.map((j) => j.shown);
    jumps[name] = {
      count: made.length,
      blank: made.filter((j) => !j.drawn || j.late).length,
      notDrawn: made.filter((j) => !j.drawn).length,
      slowest: Math.max(...made.map((j) => j.shown)),
    };
  }
  const run = async (name, prepare, act) => {
    const times = [];
    for (let r = 0; r < reps; r++) {
      await prepare?.(r);
      await settle();
      times.push(timed(() => act(r)));
    }
    out[name] = times;
  };
  const typed = async (name, field, word) => {
    const keys = keystrokes(word);
    const times = [];
    for (let r = 0; times.length < reps; r++) {
      const k = keys[r % keys.length];
      await settle();
      times.push(timed(() => input(field, k)));
    }
    input(field, '');
    out[name] = times;
  };

  await typed('key in the device search', $('devSearch'), 'оповещатель 4');
  await typed('key in the device form (name)', $('fName'), 'Датчик коридор');
  await typed('key in an editor delay field', delayField(), '120');
  await typed('key in an editor row\'s device filter', $('triggers').querySelector('input.devFilter'), 'датчик 3');
  await run('choose a device in an editor row', null, (r) => choose(trigSelect(), detectors[(r * 7 + 1) % detectors.length]));
  // The same choice as the user makes it, in its three steps: coming to the
  // list (the focus puts its entries in), the choice in the open list, and
  // leaving it (its entries go, in the task after the focus left).
  const leave = () => new Promise((resolve) => {
    trigSelect().blur();
    setTimeout(resolve, 0);
  });
  await run('  … coming to the row\'s device list', leave, () => trigSelect().focus());
  await run('  … the choice in the open list', async () => {
    await leave();
    trigSelect().focus();
  }, (r) => {
    const select = trigSelect();
    select.value = detectors[(r * 7 + 3) % detectors.length];
    select.dispatchEvent(new Event('input', { bubbles: true }));
    select.dispatchEvent(new Event('change', { bubbles: true }));
  });
  const left = [];
  for (let r = 0; r < reps; r++) {
    await leave();
    trigSelect().focus();
    await settle();
    const t0 = performance.now();
    await leave();
    void document.body.offsetHeight;
    left.push(performance.now() - t0);
  }
  await leave();
  out['  … leaving it'] = left;

  // New devices on a panel number the seeded lists never use.
  await run('add a device', (r) => {
    input($('fName'), `Новый датчик ${r}`);
    input($('fPpkp'), '09');
    input($('fShs'), '1');
    input($('fZone'), '50');
    input($('fAddr'), String(r + 1));
  }, () => $('btnAddDev').click());

  const editButton = (id) => $('devlist').querySelector(`button[data-act="edit"][data-id="${id}"]`);
  const delButton = (id) => $('devlist').querySelector(`button[data-act="del"][data-id="${id}"]`);
  // Devices near the top of the library, none of them in the editor; the
  // list is brought back on screen before each (✎ and saving scroll to the
  // form), and drawn there, the device's row among what its box holds (a
  // window of the list around what the box shows).
  // The page's smooth scrolls (to the form, to the formula) would go on
  // under the next action; here they jump.
  const scrollIntoView = Element.prototype.scrollIntoView;
  Element.prototype.scrollIntoView = function (options) {
    return scrollIntoView.call(this, typeof options === 'object' ? { ...options, behavior: 'instant' } : options);
  };
  const nearTop = (r) => deviceIds()[10 + r];
  // The device an action takes, found before the action's time starts:
  // reading the whole library to find it is the benchmark's own work.
  let target = null;
  const toLibrary = async (r) => {
    target = nearTop(r);
    $('devlist').scrollIntoView({ behavior: 'instant' });
    await settle();
    await settle();
    const box = $('devlistBox');
    if (!editButton(target)) {
      box.scrollTop = 0;
      await settle();
    }
    while (!editButton(target) && box.scrollTop + box.clientHeight < box.scrollHeight) {
      box.scrollTop += box.clientHeight / 2;
      await settle();
    }
  };
  await run('edit a device (✎ fills the form)', toLibrary, () => editButton(target).click());
  $('btnCancelEdit').click();
  await run('save an edited device', async (r) => {
    await toLibrary(r);
    editButton(target).click();
    input($('fName'), `Изменённый датчик ${r}`);
  }, () => $('btnAddDev').click());
  await run('delete a device (✕ in the list)', toLibrary, () => delButton(target).click());
  // A range of 100 on a panel number of its own, undone (unmeasured) before
  // the next, so every range adds the same devices.
  await run('a range of 100 devices', (r) => {
    if (r > 0) $('btnUndo').click();
    $('btnRange').click();
    $('rangeBox').hidden = false;
    input($('fPpkp'), '08');
    input($('fZone'), '51');
    input($('rName'), 'Ряд');
    input($('rFrom'), '1');
    input($('rTo'), '100');
  }, () => $('btnMakeRange').click());
  $('btnUndo').click();

  // Each added formula differs from the others by its delay (200 s to 255 s,
  // then round again: a longer delay is refused). The list is brought on
  // screen, as the user would scroll to it.
  $('list').scrollIntoView({ behavior: 'instant' });
  await settle();
  await settle();
  await run('add a formula', (r) => input(delayField(), String(200 + (r % 56))), () => $('btnAddF').click());
  const delFormula = () => $('list').children[5].querySelector('button[data-act="del"]').click();
  await run('delete a formula (✕ in the list)', null, delFormula);
  await run('undo', delFormula, () => $('btnUndo').click());
  await run('redo', () => $('btnUndo').click(), () => $('btnRedo').click());
  await run('theme switch', null, () => $('btnTheme').click());
  await run('font size step', null, (r) => $(r % 2 ? 'btnFontDn' : 'btnFontUp').click());
  // The web view's clipboard takes the text and lets it go here; in the
  // program, its own window puts it on the display's clipboard, as for the
  // user.
  if (navigator.clipboard) navigator.clipboard.writeText = () => Promise.resolve();
  await run('"Копировать все"', null, () => $('btnCopyAll').click());

  // The wizard: each press adds the same formulas again, after the previous
  // press was undone (unmeasured), so every press merges as the first did.
  const undoLast = (r) => { if (r > 0) $('btnUndo').click(); };
  const press = async (name, button, wild) => {
    $('genWild').checked = wild;
    await run(name, undoLast, () => $(button).click());
    $('btnUndo').click();
  };
  $('genDelay').value = '16';
  await press('wizard: each zone → own outputs (compact)', 'btnGenZones', true);
  await press('wizard: zone → neighbours (device by device)', 'btnGenNeighbors', false);
  await press('wizard: all sensors → all outputs (device by device)', 'btnGenAll', false);
  await run('wizard: open the zone matrix (every zone × every zone)', null, () => $('btnMatrix').click());
  await run('wizard: matrix diagonal → create formulas', (r) => {
    undoLast(r);
    $('mxDiag').click();
  }, () => $('mxGen').click());
  $('btnUndo').click();

  // The verification card and the report over the whole list. Printing
  // builds the report as it starts (its beforeprint), which is what is
  // timed; the paper itself is left out.
  window.print = () => { window.dispatchEvent(new Event('beforeprint')); window.dispatchEvent(new Event('afterprint')); };
  await run('link schema', null, () => $('btnSchema').click());
  await run('zone link matrix', null, () => $('btnZoneMx').click());
  await run('object report (built for printing)', null, () => $('btnReport').click());
  await run('cause-and-effect matrix', null, () => $('btnCeMatrix').click());
  await run('design checks', null, () => $('btnDesign').click());
  // A site's sheet runs to hundreds of pages, and the question before it
  // is answered "yes": its time is the sheet's, taken and drawn.
  window.confirm = () => true;
  await run('test sheet (built for printing)', null, () => $('btnTestSheet').click());

  // In order: a WebDriver answer may not keep an object's keys in theirs.
  return { times: Object.entries(out), jumps: Object.entries(jumps) };
}

// Runs inside the page: the first press of "Отчёт в PDF", timed until its
// progress says 100% (the file is made; offering it follows).
function timedReportPdf() {
  const done = core.pdfProgress(100);
  return new Promise((resolve) => {
    const toast = () => document.getElementById('toast')?.textContent;
    const watch = new MutationObserver(() => {
      if (toast() !== done) return;
      watch.disconnect();
      resolve(performance.now() - t0);
    });
    watch.observe(document.body, { subtree: true, childList: true, characterData: true });
    const t0 = performance.now();
    document.getElementById('btnPdfReport').click();
  });
}

// Runs inside the page: a schedule of 10,000 rows dropped on the page, as
// a CSV and as a workbook, timed from the drop to the preview shown and
// laid out; the first drop also loads the reader. Each preview is closed
// unmeasured ("Отмена") before the next.
async function measureSheetImport({ reps, xlsx }) {
  const $ = (id) => document.getElementById(id);
  const bytes = Uint8Array.from(atob(xlsx), (c) => c.charCodeAt(0));
  const lines = ['Наименование;ППКП;ШС;Зона;Адрес;Тип'];
  for (let i = 0; i < 10000; i++) lines.push(`Датчик ${i + 1};${7 + (i % 2)};${1 + Math.floor(i / 250) % 8};${1 + Math.floor(i / 25) % 99};${1 + i % 250};дымовой`);
  const files = { csv: new File([lines.join('\r\n')], 'график.csv'), xlsx: new File([bytes], 'график.xlsx') };
  const shown = () => new Promise((resolve) => {
    const box = $('sheetPreview');
    const check = () => {
      if (box.dataset.state !== 'shown') return false;
      void document.body.offsetHeight;
      resolve(performance.now());
      return true;
    };
    if (check()) return;
    const watch = new MutationObserver(() => { if (check()) watch.disconnect(); });
    watch.observe(box, { attributes: true, attributeFilter: ['data-state'] });
  });
  const drop = (file) => {
    const transfer = new DataTransfer();
    transfer.items.add(file);
    for (const type of ['dragenter', 'dragover', 'drop']) {
      document.body.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
    }
  };
  const out = [];
  for (const [kind, file] of Object.entries(files)) {
    const times = [];
    for (let r = 0; r <= reps; r++) {
      const t0 = performance.now();
      drop(file);
      times.push((await shown()) - t0);
      $('btnSheetCancel').click();
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    }
    if (kind === 'csv') out.push(['schedule of 10,000 rows: the first drop, the reader loaded (CSV)', [times[0]]]);
    out.push([`schedule of 10,000 rows (${kind === 'csv' ? 'CSV' : 'workbook'}): drop to preview shown`, times.slice(1)]);
  }
  return out;
}

// The same schedule as a workbook another program wrote (openpyxl), as
// base64 for the page.
const SCHEDULE_BOOK = (() => {
  const dir = mkdtempSync(path.join(tmpdir(), 'vostrel-bench-'));
  const file = path.join(dir, 'schedule.xlsx');
  const rows = [['Тип', 'Наименование', 'Адрес', 'Зона', 'Шлейф', 'Панель']];
  for (let i = 0; i < 10000; i++) rows.push([1, `Датчик ${i + 1}`, 1 + i % 250, 1 + Math.floor(i / 25) % 99, 1 + Math.floor(i / 250) % 8, 7 + (i % 2)]);
  execFileSync('/usr/bin/python3', [path.resolve('tests/page/sheet_import_book.py'), file],
    { input: JSON.stringify([{ name: 'Устройства', rows }]) });
  const text = readFileSync(file).toString('base64');
  rmSync(dir, { recursive: true, force: true });
  return text;
})();

// ---- figures ---------------------------------------------------------------

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

const listsOf = (size) => {
  const devices = makeDevices(size.devices, size.zones);
  return { devices, formulas: makeFormulas(size.formulas, devices, 1025) };
};

// What measureActions gave, with each action's times made their median.
const medians = (measured) => ({ ...measured, times: Object.fromEntries(measured.times.map(([k, v]) => [k, median(v)])) });

// One row per action: its median at every size, then its ratio at each
// larger size to the smallest.
function report(title, ...sized) {
  const [first] = sized;
  const actions = Object.keys(first.times).filter((action) => sized.every((m) => action in m.times));
  const rows = actions.map((action) => [
    action,
    ...sized.map((m) => m.times[action].toFixed(2)),
    ...sized.slice(1).map((m) => (first.times[action] > 0 ? (m.times[action] / first.times[action]).toFixed(2) : '-')),
  ]);
  const head = ['action', ...SIZES.map((s) => `${s.label}, ms`), ...SIZES.slice(1).map((s) => `${s.label} / ${SIZES[0].label}`)];
  const widths = head.map((h, i) => Math.max(h.length, ...rows.map((r) => r[i].length)));
  const line = (cells) => cells.map((c, i) => (i ? c.padStart(widths[i]) : c.padEnd(widths[i]))).join('  ');
  console.log(`\n${title}`);
  console.log(line(head));
  console.log(widths.map((w) => '-'.repeat(w)).join('  '));
  for (const r of rows) console.log(line(r));
  // The jumps' rows as the screen had them in the display's next frame.
  console.log('blank after a jump (no rows at the middle of the box in the display\'s next frame):');
  const said = (label, j) => `${label} ${j.blank} of ${j.count} (${j.notDrawn} not drawn; `
    + `slowest on the screen after ${j.slowest.toFixed(0)} ms)`;
  const jumps = sized.map((m) => Object.fromEntries(m.jumps));
  for (const [list] of first.jumps) {
    console.log(`  ${list}: ${sized.map((_, k) => said(SIZES[k].label, jumps[k][list])).join(', ')}`);
  }
}

// ---- headless Chromium -------------------------------------------------------

async function chromiumSize(context, size) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.addInitScript(noteReady);
  await page.goto(PAGE_URL);
  await page.waitForFunction(() => window.__readyAt, null, { timeout: 60000 });

  const { devices, formulas } = listsOf(size);
  const starts = [];
  for (let i = 0; i < STARTS; i++) {
    await seed(page, devices, formulas);
    starts.push(await reloadReady(page));
  }
  const loaded = await page.evaluate(() => [core.devices().length, core.formulas().length]);
  console.log(`Chromium, ${size.label}: ${loaded[0]} devices, ${loaded[1]} formulas loaded`);

  const measured = await page.evaluate(measureActions, REPS);
  measured.times.push(['start-up to ready', starts]);
  measured.times.push(...await page.evaluate(measureSheetImport, { reps: REPS, xlsx: SCHEDULE_BOOK }));
  const printed = await printedSheet(page);
  const pdfMs = await page.evaluate(timedReportPdf);
  await page.close();
  console.log(`Chromium, ${size.label}: the report's PDF made in ${(pdfMs / 1000).toFixed(2)} s (first press)`);
  console.log(`Chromium, ${size.label}: the test sheet printed (Chromium's own layout, to PDF): `
    + `${printed.pages} pages in ${(printed.ms / 1000).toFixed(1)} s, ${printed.estimated} estimated; `
    + `${printed.elements} elements drawn, script heap ${printed.heap.toFixed(0)} MB`);
  if (errors.length) console.log(`${size.label}: the page reported errors:\n  ${errors.join('\n  ')}`);
  return medians(measured);
}

// The test sheet as Chromium prints it, once: its pages, the time its
// printing took and the pages the sheet estimated for itself.
async function printedSheet(page) {
  const file = path.join(mkdtempSync(path.join(tmpdir(), 'vostrel-bench-')), 'sheet.pdf');
  const estimated = await page.evaluate(() => {
    window.confirm = () => true;
    window.print = () => {};
    document.getElementById('btnTestSheet').click();
    return core.testSheet().pages;
  });
  const t0 = performance.now();
  await page.pdf({ path: file, format: 'A4' });
  const ms = performance.now() - t0;
  const pages = Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [file], { encoding: 'utf8' }))[1]);
  rmSync(path.dirname(file), { recursive: true, force: true });
  // What the drawn sheet holds: its elements, and the page's script heap.
  const elements = await page.evaluate(() => document.getElementById('printArea').getElementsByTagName('*').length);
  const cdp = await page.context().newCDPSession(page);
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  await cdp.detach();
  return { pages, ms, estimated, elements, heap: usedSize / 2 ** 20 };
}

async function chromium() {
  const context = await openBrowser();
  try {
    const results = [];
    for (const size of SIZES) results.push(await chromiumSize(context, size));
    report(`headless Chromium: ${SAID}, start-up: ${STARTS}`, ...results);
  } finally {
    await context.close();
  }
}

// ---- the real window ---------------------------------------------------------

// Each size in a program of its own, started with that size stored. Its
// start-up is bench/startup_bench.mjs's. The web view's clock counts whole
// milliseconds, so its shortest times are coarse.
async function realWindow() {
  const missing = windowMissing();
  if (missing) {
    console.log(`\nreal window: skipped (${missing})`);
    return;
  }
  const results = [];
  for (const size of SIZES) {
    const { devices, formulas } = listsOf(size);
    const app = await startedWith(devices, formulas);
    try {
      const loaded = await app.lists();
      console.log(`real window, ${size.label}: ${loaded[0]} devices, ${loaded[1]} formulas loaded`);
      const { value, errors } = await app.run(measureActions, REPS, 60 * 60000);
      if (errors.length) console.log(`${size.label}: the page reported errors:\n  ${errors.join('\n  ')}`);
      const sheet = await app.run(measureSheetImport, { reps: REPS, xlsx: SCHEDULE_BOOK }, 10 * 60000);
      value.times.push(...sheet.value);
      results.push(medians(value));
      const pdf = await app.run(timedReportPdf, undefined, 10 * 60000);
      console.log(`real window, ${size.label}: the report's PDF made in ${(pdf.value / 1000).toFixed(2)} s (first press)`);
    } finally {
      await app.close();
    }
  }
  report(`real window (WebKitGTK): ${SAID}`, ...results);
}

if (ONLY !== 'window') await chromium();
if (ONLY !== 'chromium') await realWindow();
