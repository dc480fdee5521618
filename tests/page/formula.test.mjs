import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openPage } from './browser.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

test('formula functions reach the page by name with plain values', async () => {
  const { page, errors } = await openPage(browser);
  await page.evaluate(() => {
    localStorage.setItem('dahua_devices_v1', JSON.stringify([
      { name: 'Датчик коридор 3эт', ppkp: '01', shs: '2', zone: '03', addr: '001', type: '01', id: 'd4' },
      { name: 'второй', ppkp: '01', shs: '2', zone: '03', addr: '001', type: '01', id: 'd5' },
    ]));
  });
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'ready');
  const got = await page.evaluate(() => ({
    parsed: core.parseFormula('01203001010100X01203002020100=0120300305011E'),
    none: core.parseFormula('01203001010100'),
    empty: core.parseFormula('='),
    hex: [core.hex2(10), core.hex2('7.9'), core.hex2(-5), core.hex2(300)],
    term: core.mkTerm('01', '2', '03', '*', '05', '0100'),
    parts: [core.zPart('*'), core.aPart('*'), core.zPart(3), core.aPart(5)],
    said: core.describeFormula('01203001010100x01203002020100=0120300305011E'),
    found: core.findFormulas('xx01203001010100=01203003050100yy 0001203001010100=01203003050100'),
  }));
  assert.deepEqual(got.parsed, {
    L: [{ op: '+', code: '0120300101', sfx: '0100' }, { op: 'x', code: '0120300202', sfx: '0100' }],
    R: [{ op: '+', code: '0120300305', sfx: '011E' }],
  });
  assert.equal(got.none, null);
  assert.deepEqual(got.empty, { L: [], R: [] });
  assert.deepEqual(got.hex, ['0A', '07', '00', 'FF']);
  assert.equal(got.term, '01203***050100');
  assert.deepEqual(got.parts, ['**', '***', '03', '005']);
  assert.equal(got.said, 'Датчик коридор 3эт И тепловой зона 03 адр 002 → оповещатель зона 03 адр 003 +30с');
  assert.deepEqual(got.found, ['01203001010100=01203003050100', '01203001010100=01203003050100']);
  assert.deepEqual(errors, []);
  await page.close();
});
