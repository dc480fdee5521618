// The core the page ships and its test build: the tests load the test
// build, which links the same objects again with the exports only tests
// call. The shipped core must neither carry those nor be asked for them, and
// the shipped page, which no other test opens, must start.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { openBrowser, BUILD_DIR, SHIPPED_PAGE_URL } from './browser.mjs';

const namesOf = async (dir) => {
  const { default: create } = await import(pathToFileURL(path.join(BUILD_DIR, dir, 'vostrel-core.mjs')).href);
  return [...(await create()).coreNames()];
};
const [shipped, tested] = await Promise.all([namesOf('page'), namesOf('page/test')]);
const testOnly = tested.filter((n) => !shipped.includes(n));

test('the test build offers all the shipped core does, and the exports only tests call besides', () => {
  assert.deepEqual(shipped.filter((n) => !tested.includes(n)), []);
  for (const name of ['devices', 'seq', 'historySize', 'devCode', 'pad', 'ucToDevice', 'parseFormula',
    'describeFormula', 'deviceSearch', 'matrixFormulas', 'parseCfgDevices', 'parseCfgFormulas']) {
    assert.ok(testOnly.includes(name), `${name} is in the test build alone`);
  }
});

test('no script of the page calls an export only the test build has', () => {
  const page = path.resolve('page');
  const scripts = readdirSync(page, { recursive: true }).filter((f) => f.endsWith('.js'));
  const calls = new RegExp(`\\bcore\\??\\.(${testOnly.join('|')})\\b`, 'g');
  const found = scripts.flatMap((f) => [...readFileSync(path.join(page, f), 'utf8').matchAll(calls)].map((m) => `${f}: ${m[1]}`));
  assert.deepEqual(found, []);
});

test('the shipped page starts without errors, without the exports only tests call', async () => {
  const browser = await openBrowser();
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    await page.goto(SHIPPED_PAGE_URL);
    await page.waitForFunction(() => document.documentElement.dataset.state, null, { timeout: 20000 });
    assert.equal(await page.evaluate(() => document.documentElement.dataset.state), 'ready');
    assert.deepEqual(await page.evaluate((names) => names.filter((n) => n in core), testOnly), []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
