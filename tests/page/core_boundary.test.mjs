// The page changes the working state only by calling core: core is one
// frozen object, what it hands out are copies, no list or store function is
// loose on the page, and the page's topics are the ones it knows.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { openBrowser, BUILD_DIR } from './browser.mjs';
import { startWith, device, stateOf, viewOf } from './helpers.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

test('core is frozen, hands out copies, and nothing else on the page holds the state', async () => {
  const { page, errors } = await startWith(browser, { devices: [device('d1', 'Дым', '03', '001', '01')], formulas: ['01203001010100=01203002050100'] });
  const before = await stateOf(page);
  const got = await page.evaluate(() => {
    const devices = core.devices();
    devices.push({ name: 'лишний', id: 'd9' });
    devices[0].name = 'изменён';
    core.formulas().push('a=b');
    return {
      frozen: Object.isFrozen(core),
      replaced: Reflect.set(core, 'delDevice', () => null),
      added: Reflect.defineProperty(core, 'extra', { value: 1 }),
      globals: ['core', 'services', 'addFormulas'].filter((n) => n in window),
      loose: ['devices', 'formulas', 'seq', 'hist', 'editId', 'saveDev', 'saveForm', 'snapshot', 'newId', 'load',
        'renderDevices', 'renderFormulas', 'refreshSelects', 'update', 'redraw', 'registerView', 'applyOutcome', 'CORE_NAMES',
        'addRow', 'readRowTerm', 'joinSide', 'addToList', 'addOrUpdateDevice', 'startEdit', 'delDevice', 'makeRange',
        'editFormula', 'importDevices', 'exportDevices', 'createVostrelCore'].filter((n) => n in window),
    };
  });
  assert.deepEqual(got, { frozen: true, replaced: false, added: false, globals: ['core', 'services', 'addFormulas'], loose: [] });
  assert.deepEqual(await stateOf(page), before);
  assert.deepEqual((await viewOf(page)).devlist, ['Дым 0120300101 дымовой']);
  assert.deepEqual(errors, []);
  await page.close();
});

// The page's own topics, loaded as a module beside the built core.
test('the topics refuse a name the page does not know and reach each view once', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'vostrel-views-'));
  const imports = { 'vostrel-core': pathToFileURL(path.join(BUILD_DIR, 'page/vostrel-core.mjs')).href };
  writeFileSync(path.join(dir, 'views.html'), `<!doctype html><meta charset="utf-8"><script type="importmap">${JSON.stringify({ imports })}</script>`);
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(pathToFileURL(path.join(dir, 'views.html')).href);
  const got = await page.evaluate(async (source) => {
    const { subscribe, publish, TOPICS } = await import(`${source}/state/views.js`);
    const failure = (f) => { try { f(); return null; } catch (e) { return e.message; } };
    const drawn = [];
    subscribe('devices', () => drawn.push('library'));
    subscribe(['devices', 'formulas'], () => drawn.push('list'));
    subscribe(['devices', 'formulas', 'rows'], (o) => drawn.push(`editor ${o.n}`));
    publish(['formulas', 'devices'], { n: 1 });
    publish(['rows'], { n: 2 });
    publish([], { n: 3 });
    return {
      topics: [...TOPICS],
      unknown: failure(() => subscribe('nope', () => {})),
      unknownPublished: failure(() => publish(['nope'])),
      drawn,
    };
  }, pathToFileURL(path.resolve('page')).href);
  assert.deepEqual(got.topics, ['devices', 'formulas', 'site', 'rows']);
  assert.match(got.unknown, /nope/);
  assert.match(got.unknownPublished, /nope/);
  assert.deepEqual(got.drawn, ['library', 'list', 'editor 1', 'editor 2']);
  assert.deepEqual(errors, []);
  await page.close();
});
