// The keyboard in the real window at a site's size: from the start of the
// page to the first editor field in a few presses of real keys, and a long
// list crossed by one press of Tab and moved inside with the arrow keys.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { isolatedCopy, Driven, until, xdotool, HERE, PYTHON } from './program.mjs';
import { makeDevices, makeFormulas } from '../../bench/site.mjs';

const devices = makeDevices(2000, 99);
const formulas = makeFormulas(5000, devices, 1025);

const FOCUS = `const el = document.activeElement;
  const item = el.closest('#list > li');
  return { id: el.id, what: el.tagName.toLowerCase() + '.' + el.className, href: el.getAttribute('href'),
           editor: !!el.closest('#triggers, #actions'),
           item: item ? document.getElementById('list')._window.start + [...item.parentElement.children].indexOf(item) : null };`;

test('real keys: the editor a few presses from the start, a long list one stop of Tab', async () => {
  const app = new Driven(isolatedCopy());
  await app.open();
  try {
    await app.seed({ devices, formulas });
    execFileSync(PYTHON, [path.join(HERE, 'wm_close.py'), app.window]);
    await app.end();
    await app.start();
    assert.deepEqual(await app.run('return [core.devices().length, core.formulas().length]'), [2000, 5000]);
    await until('the first frame', () => app.run(`return performance.getEntriesByName('vostrel-shown').length > 0`));

    // Each key goes to the window, and the focus is read once the page has
    // heard it (the focus has moved from where it was).
    xdotool('windowfocus', '--sync', app.window);
    let at = await app.run(FOCUS);
    const pressed = [];
    const press = async (key) => {
      const before = JSON.stringify(at);
      pressed.push(key);
      xdotool('key', '--clearmodifiers', key);
      at = await until(`the focus to move on ${key}`, async () => {
        const now = await app.run(FOCUS);
        return JSON.stringify(now) !== before ? now : null;
      });
    };
    while (at.href !== '#cardEditor' && pressed.length < 30) await press('Tab');
    await press('Return');
    while (!at.editor && pressed.length < 30) await press('Tab');
    assert.ok(at.editor, `the focus ends on ${at.what}`);
    assert.ok(pressed.length <= 10, `${pressed.length} presses: ${pressed.join(' ')}`);

    // From the formula card's last button, one Tab to the list's stop, the
    // arrows inside it, one Tab out of it.
    await app.run(`document.getElementById('btnAddF').focus()`);
    at = await app.run(FOCUS);
    await press('Tab');
    assert.equal(at.item, 0, JSON.stringify(at));
    await press('Down');
    await press('Down');
    assert.equal(at.item, 2);
    await press('End');
    assert.equal(at.item, formulas.length - 1);
    await press('Tab');
    assert.equal(at.id, 'btnDb');
  } finally {
    await app.close();
  }
});
