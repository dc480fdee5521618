// The notices panel: the outcome of an import or a comparison and every
// failure stay there, newest first with their time, the last 50; the bell
// counts what was not yet seen; a plain confirmation is not kept.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser } from './browser.mjs';
import { startWith, device, toastOf, clearToast, grantClipboard } from './helpers.mjs';

let browser;
before(async () => {
  browser = await openBrowser();
  await grantClipboard(browser);
});
after(async () => { await browser?.close(); });

const jsonFile = (text) => ({ name: 'устройства.json', mimeType: 'application/json', buffer: Buffer.from(text) });

// The toast a file import shows, once the file has been read.
async function importToast(page, text) {
  await clearToast(page);
  await page.setInputFiles('#fileImport', jsonFile(text));
  await page.waitForFunction(() => document.getElementById('toast')?.textContent);
  return page.evaluate(() => document.getElementById('toast').textContent);
}

test('outcomes and failures stay in the notices panel; the bell counts the unread', async () => {
  const { page, errors } = await startWith(browser, { devices: [device('d1', 'Дым', '03', '001', '01')], formulas: ['01203001010100=01203002050100'] });
  const bell = () => page.evaluate(() => ($('noticeCount').hidden ? '' : $('noticeCount').textContent));
  const panel = () => page.evaluate(() => [...document.querySelectorAll('#noticeList > li')].map((li) => [
    li.querySelector('.notice-time').textContent, li.querySelector('.notice-text').textContent]));
  assert.equal(await bell(), '');

  const imported = await importToast(page,
    JSON.stringify([{ name: 'Импорт', ppkp: '01', shs: '2', zone: '05', addr: '001', type: '01' }]));
  assert.equal(await bell(), '1');
  // A confirmation of a copy is no result to keep.
  // The copy is told once the clipboard has taken the text.
  assert.equal(await toastOf(page, async () => {
    await page.click('#btnCopyAll');
    await page.waitForFunction(() => document.getElementById('toast').textContent);
  }), 'Скопировано');
  assert.equal(await bell(), '1');
  const failed = await importToast(page, 'не json');
  assert.equal(await bell(), '2');

  await page.click('#btnNotices');
  assert.equal(await page.isVisible('#noticePanel'), true);
  const shown = await panel();
  assert.deepEqual(shown.map(([, text]) => text), [failed, imported], 'newest first');
  for (const [time] of shown) assert.match(time, /^\d\d:\d\d:\d\d$/);
  assert.equal(await bell(), '', 'opening the panel reads them');
  await page.keyboard.press('Escape');
  assert.equal(await page.isVisible('#noticePanel'), false);

  // The last 50 stay.
  for (let i = 0; i < 52; i += 1) await importToast(page, `не json ${i}`);
  assert.equal(await bell(), '50');
  await page.click('#btnNotices');
  assert.equal((await panel()).length, 50);
  // A click outside closes it.
  await page.click('#listCount');
  assert.equal(await page.isVisible('#noticePanel'), false);
  assert.deepEqual(errors, []);
  await page.close();
});
