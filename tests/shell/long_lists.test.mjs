// A site's size in the real window: the program started with 2,000 devices
// and 5,000 formulas stored draws a screen's worth of each list, each list
// scrolls in its own box, the mouse wheel brings the rest, the ✕ under the
// pointer deletes that formula, and every card is within reach of the
// header's links.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { isolatedCopy, Driven, until, sleep, xdotool, HERE, PYTHON } from './program.mjs';
import { makeDevices, makeFormulas } from '../../bench/site.mjs';

const devices = makeDevices(2000, 99);
const formulas = makeFormulas(5000, devices, 1025);

// What is at the middle of the window: the first formula item that reaches
// there, by its place in the whole list, with its text and its ✕ in window
// coordinates.
const AT_MIDDLE = `const list = document.getElementById('list');
  const li = [...list.children].find((e) => e.getBoundingClientRect().bottom >= window.innerHeight / 2);
  if (!li || li.getBoundingClientRect().top > window.innerHeight) return null;
  const del = li.querySelector('[data-act="del"]').getBoundingClientRect();
  return { index: list._window.start + [...list.children].indexOf(li), text: li.querySelector('.ftext').textContent,
           drawn: list.children.length, del: [Math.round(del.x + del.width / 2), Math.round(del.y + del.height / 2)] };`;

test('long lists: drawn where they are seen, scrolled by the wheel, acted on under the pointer', async () => {
  const app = new Driven(isolatedCopy());
  await app.open();
  try {
    await app.seed({ devices, formulas });
    // Closed as the user closes it, the site kept, and started again.
    execFileSync(PYTHON, [path.join(HERE, 'wm_close.py'), app.window]);
    await app.end();
    await app.start();
    assert.deepEqual(await app.run('return [core.devices().length, core.formulas().length]'), [2000, 5000]);
    await until('the first frame', () => app.run(`return performance.getEntriesByName('vostrel-shown').length > 0`));
    const top = await app.run(`return [document.getElementById('devlist').children.length,
      document.querySelector('#devlist .dnm').textContent, document.getElementById('listCount').textContent]`);
    assert.ok(top[0] < 300, `${top[0]} devices drawn`);
    assert.deepEqual(top.slice(1), [devices[0].name, '5000']);

    // The middle of the formula list on screen, then twenty notches of the
    // wheel down: the items under the pointer are drawn, and are the ones
    // at their place in the list.
    await app.run(`const box = document.getElementById('listBox');
      box.scrollIntoView({ block: 'center' });
      box.scrollTop = box.scrollHeight / 2 - box.clientHeight / 2;`);
    await sleep(300);
    const middle = await until('a formula under the pointer', () => app.run(AT_MIDDLE));
    assert.equal(middle.text, formulas[middle.index]);
    assert.ok(middle.index > 1500 && middle.index < 3500, `item ${middle.index}`);
    const [w, h] = await app.run('return [window.innerWidth, window.innerHeight]');
    const from = await app.run(`return document.getElementById('listBox').scrollTop`);
    xdotool('mousemove', '--window', app.window, Math.round(w / 2), Math.round(h / 2));
    for (let i = 0; i < 20; i++) xdotool('click', 5);
    // The web view scrolls smoothly: the list is read once it has come to rest.
    const seen = [];
    await until('the wheel to move the page and stop', async () => {
      seen.push(await app.run(`return document.getElementById('listBox').scrollTop`));
      const last = seen.slice(-5);
      return last.length === 5 && last[0] !== from && last.every((y) => y === last[0]);
    });
    // The pointer on the ✕ of the item at the middle, as long as it stays there.
    let scrolled = await app.run(AT_MIDDLE);
    for (;;) {
      xdotool('mousemove', '--window', app.window, ...scrolled.del);
      await sleep(200);
      const now = await app.run(AT_MIDDLE);
      if (now.index === scrolled.index && now.del.join() === scrolled.del.join()) break;
      scrolled = now;
    }
    assert.ok(scrolled.index > middle.index + 10, `from ${middle.index} to ${scrolled.index}`);
    assert.equal(scrolled.text, formulas[scrolled.index]);
    assert.ok(scrolled.drawn < 300, `${scrolled.drawn} formulas drawn`);

    // The ✕ under the pointer deletes that formula and no other.
    xdotool('click', 1);
    await until('the deletion', async () => (await app.run('return core.formulas().length')) === formulas.length - 1);
    assert.deepEqual(await app.run('return core.formulas()'),
      [...formulas.slice(0, scrolled.index), ...formulas.slice(scrolled.index + 1)]);

    // End and Home on the list: in the first frame after the key, the box
    // shows the rows at its end, then at its top, not its blank padding.
    await app.run(`document.getElementById('listBox').scrollIntoView({ block: 'center' })`);
    await sleep(300);
    // A click on a formula's text in the box gives the box the keys.
    const [bx, by] = await app.run(`const r = document.getElementById('listBox').getBoundingClientRect();
      return [Math.round(r.x + 40), Math.round(r.y + r.height / 2)]`);
    xdotool('mousemove', '--window', app.window, bx, by);
    xdotool('click', 1);
    for (const [k, near] of [['End', formulas.length - 2], ['Home', 0]]) {
      await app.run(`window.__afterKey = undefined;
        const box = document.getElementById('listBox');
        box.addEventListener('keydown', () => requestAnimationFrame(() => {
          const r = box.getBoundingClientRect();
          const li = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)?.closest('li');
          const list = document.getElementById('list');
          window.__afterKey = li?.parentElement === list ? list._window.start + [...list.children].indexOf(li) : null;
        }), { once: true });`);
      xdotool('key', '--clearmodifiers', k);
      const { index } = await until(`the frame after ${k}`,
        () => app.run('return window.__afterKey === undefined ? null : { index: window.__afterKey }'));
      assert.ok(index !== null && Math.abs(index - near) < 30, `${k}: item ${index} at the middle`);
    }

    // Every card within reach: the page is a few screens tall, the header
    // stays in view, and each of its links brings its card's heading to just
    // below it (or as near as the page's end allows).
    const pageHeight = await app.run('return document.documentElement.scrollHeight / window.innerHeight');
    assert.ok(pageHeight < 6, `the page is ${pageHeight} screens tall`);
    for (const [link, card] of [['navList', 'cardList'], ['navDevices', 'cardDevices'], ['navWizard', 'cardWizard'],
      ['navEditor', 'cardEditor'], ['navVerify', 'cardVerify']]) {
      await app.click('#' + link);
      await sleep(400);
      const at = await app.run(`const header = document.querySelector('header.top').getBoundingClientRect();
        const heading = document.querySelector('#' + arguments[0] + ' h2').getBoundingClientRect();
        const end = Math.ceil(window.scrollY + window.innerHeight) >= document.documentElement.scrollHeight - 1;
        return { header: header.top, below: heading.top - header.bottom, end };`, card);
      assert.equal(at.header, 0, `${link}: the header stays in view`);
      assert.ok((at.below >= 0 && at.below <= 16) || (at.end && at.below > 0), `${link}: ${JSON.stringify(at)}`);
    }

    // "Копировать все" puts the whole list on the system clipboard.
    await app.run(`document.getElementById('btnCopyAll').scrollIntoView({ block: 'center' })`);
    await app.click('#btnCopyAll');
    const clipboard = () => execFileSync(PYTHON, [path.join(HERE, 'clipboard.py')], { encoding: 'utf8', env: app.env });
    const all = await app.run('return core.formulas().join("\\n")');
    await until('the list on the clipboard', async () => clipboard() === all);
    assert.equal(all.split('\n').length, formulas.length - 1);
  } finally {
    await app.close();
  }
});
