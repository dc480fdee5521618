import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { openBrowser, openPage, BUILD_DIR, PAGE_URL } from './browser.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

test('the page is one self-contained file with the head of the document', () => {
  const html = readFileSync(path.join(BUILD_DIR, 'page/index.html'), 'utf8');
  assert.match(html, /^<!doctype html>\s*<html lang="ru">/);
  assert.match(html, /<meta charset="utf-8">/);
  assert.match(html, /<meta name="viewport" content="width=device-width, initial-scale=1">/);
  assert.match(html, /<title>Vostrel · Dahua АПС<\/title>/);
  // Nothing is fetched: no external script, style sheet or module file.
  assert.doesNotMatch(html, /<script[^>]+src=/);
  assert.doesNotMatch(html, /<link[^>]+rel="stylesheet"/);
  assert.doesNotMatch(html, /from\s*["'][^"']+\.m?js["']/);
});

test('opened from disk, the page starts without errors and reaches the core', async () => {
  const { page, errors } = await openPage(browser);
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  assert.equal(await page.evaluate(() => document.documentElement.dataset.state), 'ready');
  assert.deepEqual(errors, []);
  assert.equal(await page.title(), 'Vostrel · Dahua АПС');
  const got = await page.evaluate(() => ({
    code: core.devCode({ ppkp: '01', shs: '2', zone: '03', addr: '*', type: '05' }),
    pad: core.pad(-1, 2),
    label: core.TYPE_LABEL['03'],
    sensor: core.SENSOR_SET.has('01') && !core.SENSOR_SET.has('05'),
    record: core.ucToDevice('0120300101', ''),
    // One frozen object, and no core names loose on the page.
    frozen: Object.isFrozen(core) && Object.isFrozen(core.TYPE_LABEL),
    loose: ['devCode', 'pad', 'devices', 'formulas', 'seq', 'saveDev'].filter((n) => n in window),
  }));
  assert.deepEqual(got, {
    code: '01203***05',
    pad: '01',
    label: 'ИПР',
    sensor: true,
    record: { ppkp: '01', shs: '2', zone: '03', addr: '001', type: '01', name: 'дымовой 001' },
    frozen: true,
    loose: [],
  });
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  assert.deepEqual(requests.filter((u) => !u.startsWith('file:') && !u.startsWith('data:')), []);
  await page.close();
});

test('the core module loads in Node on its own', async () => {
  const { default: createVostrelCore } = await import(pathToFileURL(path.join(BUILD_DIR, 'page/test/vostrel-core.mjs')).href);
  const core = await createVostrelCore();
  assert.equal(core.devCode({ ppkp: '1', shs: '2', zone: '3', addr: '5', type: '1' }), '0120300501');
  assert.deepEqual(Object.keys(core.ucToDevice('0120300101')), ['ppkp', 'shs', 'zone', 'addr', 'type', 'name']);
});

test('a page that paints no frame (a window started hidden) still starts, its lists drawn', async () => {
  const page = await browser.newPage();
  await page.goto(PAGE_URL);
  await page.evaluate(() => {
    localStorage.setItem('dahua_devices_v1', JSON.stringify([{ ppkp: '01', shs: '1', zone: '01', addr: '001', type: '01', name: 'Датчик 1' }]));
    localStorage.setItem('dahua_formulas_v1', JSON.stringify(['0110100101+0110100101=0110100101']));
  });
  // No frame ever comes.
  await page.addInitScript(() => { window.requestAnimationFrame = () => 0; });
  await page.reload();
  // Polled by time: a wait polled by frames would never look.
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready', null, { polling: 100, timeout: 20000 });
  assert.deepEqual(await page.evaluate(() => [document.getElementById('devCount').textContent,
    document.getElementById('listCount').textContent, document.querySelectorAll('#list > li').length,
    document.querySelectorAll('#triggers > *').length > 0]), ['1', '1', 1, true]);
  await page.close();
});
