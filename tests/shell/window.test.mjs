// The real executable in a real window (run under Xvfb by the test command).
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import {
  HERE, PYTHON, SHOTS, sleep, isolatedCopy, until, visibleWindows, geometry, waitExit, xdotool, xwin,
  sessionBus, accessibleEnv, a11y, Driven, askedToClose, dragIn,
} from './program.mjs';

// The file in which the window remembers the page's last theme.
const themeFile = (copy) => path.join(copy.dir, 'data', 'com.kelvar.vostrel', 'window-theme');

// How light a "#rrggbb" colour is, 0 to 1.
function lightness(hex) {
  const [r, g, b] = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

test('closing the window the normal way ends the process with status 0', async () => {
  const { exe, env } = isolatedCopy();
  const child = spawn(exe, [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  const exited = waitExit(child);
  const [id] = await until('the main window', async () => {
    const ids = visibleWindows('^Vostrel$');
    return ids.length ? ids : null;
  });
  const g = geometry(id);
  assert.equal(`${g.WIDTH}x${g.HEIGHT}`, '1000x800');
  // Closed once the page shows (its red header), as a user would.
  await until('the page on screen', async () => xwin('pixels', id, '500,40')[0] === '#d0021b', 60000);
  let result = 'still running';
  exited.then((r) => { result = r; });
  await askedToClose(id, () => result !== 'still running');
  if (result === 'still running') child.kill('SIGKILL');
  assert.deepEqual(result, { code: 0, signal: null }, stderr);
});

// The page stores a change right after the frame that shows it; a window
// closed before that frame still leaves the change stored.
test('closing the window writes a change the page had not yet stored', async () => {
  const copy = isolatedCopy();
  const app = new Driven(copy);
  try {
    await app.open();
    const waiting = await app.run(`
      window.requestAnimationFrame = () => 0; // the frame that would store it never comes
      const $ = (id) => document.getElementById(id);
      $('addWrap').open = true;
      $('fName').value = 'перед закрытием';
      $('fZone').value = '03';
      $('fAddr').value = '7';
      $('btnAddDev').click();
      return [core.storeUnflushed(), localStorage.getItem('dahua_devices_v1')];`);
    assert.deepEqual(waiting, [true, null]);
    assert.ok(await askedToClose(app.window, () => visibleWindows('^Vostrel$').length === 0), 'the window closed');
    await app.end();
    await app.start();
    assert.deepEqual(await app.run('return core.devices().map((d) => d.name)'), ['перед закрытием']);
  } finally {
    await app.close();
  }
});

test('a window that cannot be created ends the process at once with a fatal report', async () => {
  const { exe, env } = isolatedCopy();
  const child = spawn(exe, [], { env: { ...env, DISPLAY: ':4095', WAYLAND_DISPLAY: '' }, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  const { code } = await waitExit(child);
  assert.notEqual(code, 0);
  assert.match(stderr, /error while running the application/);
});

// WebDriver drives the same executable through WebKit's automation, so the
// page's own bridge can be called as the page would call it.
describe('driven through WebDriver', () => {
  let app, copy;

  before(async () => {
    copy = isolatedCopy();
    app = new Driven(copy);
    await app.open();
  });

  after(async () => { await app?.close(); });

  test('the window shows the page served from inside the executable', async () => {
    // Beside the executable there is nothing but the per-user folders.
    assert.deepEqual(readdirSync(copy.dir).filter((n) => !['vostrel', 'data', 'cache', 'config'].includes(n)), []);
    assert.equal(await app.run('return location.href'), 'app://localhost/index.html');
    assert.equal(await app.run('return document.title'), 'Vostrel · Dahua АПС');
    assert.equal(await app.run('return core.devCode({ppkp:"01",shs:"2",zone:"03",addr:"1",type:"01"})'), '0120300101');
    // The script comes as module files and the core's WebAssembly as a file
    // of its own, served as application/wasm and compiled as it streams; the
    // page and its script carry no WebAssembly as text (the one-file page's
    // literal begins with "\u0100asm", the raised NUL of "\0asm").
    assert.deepEqual(await app.run('return [...document.scripts].filter((s) => s.type === "module").map((s) => s.src)'),
      ['app://localhost/main.js']);
    assert.deepEqual(await app.run(`return Promise.all(['index.html', 'main.js'].map((file) => fetch(file)
      .then((r) => r.text()).then((text) => [file, text.includes('\u0100asm')])))`), [['index.html', false], ['main.js', false]]);
    assert.equal(await app.run(`return fetch('vostrel-core.wasm').then(async (r) =>
      [r.headers.get('Content-Type'), new Uint8Array(await r.clone().arrayBuffer()).slice(0, 4).join(),
        await WebAssembly.compileStreaming(r).then(() => 'compiled as it streams', String)].join(', '))`),
    'application/wasm, 0,97,115,109, compiled as it streams');
    const [id] = visibleWindows('^Vostrel$');
    assert.ok(id, 'a visible window titled Vostrel');
    const g = geometry(id);
    assert.equal(`${g.WIDTH}x${g.HEIGHT}`, '1000x800');
  });

  test('greet answers any text name and refuses everything else', async () => {
    const greeting = (name) => `Hello, ${name}! You've been greeted from native!`;
    for (const name of ['', 'O\'Brien "Bob"', 'Пожарный извещатель']) {
      assert.deepEqual(await app.invoke('greet', { name }), { value: greeting(name) });
    }
    for (const args of [{}, { name: 42 }, { name: null }]) {
      assert.deepEqual(await app.invoke('greet', args), { error: 'invalid args `name` for command `greet`: expected a text' });
    }
    assert.deepEqual(await app.invoke('plugin:fs|read_file', { path: '/etc/passwd' }), { error: 'command plugin:fs|read_file not found' });
    assert.deepEqual(await app.invoke('opener.open_url', { url: 'file:///etc/passwd' }), { error: 'not allowed to open url file:///etc/passwd' });
  });

  test('reveal takes only a local absolute path', async () => {
    for (const p of ['', 'data.db', '../data.db', '//server/share/data.db', 'smb://server/share/data.db',
      '\\\\server\\share\\data.db', 'file:///etc/passwd']) {
      assert.deepEqual(await app.invoke('opener.reveal_item_in_dir', { path: p }), { error: `not allowed to reveal ${p}` });
    }
  });

  // State the page holds and nothing stores: a mark on the window object and
  // text typed into a field. A navigation would lose both.
  async function markState() {
    await app.run(`window.__mark = 'здесь'; document.getElementById('addWrap').open = true;
                   document.getElementById('fName').value = 'Датчик коридор 3эт'`);
  }
  const state = () => app.run(`return [location.href, window.__mark ?? null, document.getElementById('fName')?.value ?? null]`);
  const KEPT = ['app://localhost/index.html', 'здесь', 'Датчик коридор 3эт'];

  test('scripts cannot take the view away from the page', async () => {
    await markState();
    for (const target of ['file:///etc/hostname', 'data:text/html,<p>x</p>', 'https://example.org/',
      'app://other/index.html', 'app://localhost/icon.png', 'about:blank', 'about:srcdoc', 'own blob']) {
      if (target === 'own blob') {
        await app.run(`location.href = URL.createObjectURL(new Blob(['<p>x</p>'], { type: 'text/html' }))`);
      } else {
        await app.run('location.href = arguments[0]', target);
      }
      await sleep(1000);
      assert.deepEqual(await state(), KEPT, target);
    }
    // The page's own address may load (and with it the marks go): the wait
    // above is long enough to see a navigation happen.
    await app.reloadAfter('location.reload()');
    assert.deepEqual(await state(), ['app://localhost/index.html', null, '']);
  });

  test('a file dropped on the window is taken by the page, which stays where it was', async () => {
    await markState();
    await app.run(`window.__drag = [];
      for (const t of ['dragenter', 'dragover', 'drop'])
        document.addEventListener(t, () => { if (!window.__drag.includes(t)) window.__drag.push(t); });`);
    const file = path.join(copy.dir, 'FLASH.cfg');
    writeFileSync(file, 'panel configuration\n');
    // From a window beside the main one, with the mouse.
    await dragIn(file);
    // The page takes the file by its content, and this one is no file of
    // the program's: its message, answered.
    // (A drag may leave a window of WebKit's own under the program's name:
    // the message is the one that belongs to the main window.)
    const message = await until('the message', async () => visibleWindows('^Vostrel$')
      .find((w) => w !== app.window && xwin('hints', w)?.transientFor === parseInt(app.window, 10)));
    xdotool('windowfocus', '--sync', message);
    await sleep(200);
    xdotool('key', 'Return');
    await until('the message to close', async () => !visibleWindows('^Vostrel$').includes(message));
    assert.deepEqual(await app.run('return window.__drag'), ['dragenter', 'dragover', 'drop'], 'the drop reached the page');
    assert.equal(await app.run(`const bell = document.getElementById('btnNotices'); bell.click();
      const text = document.querySelector('#noticeList .notice-text')?.textContent; bell.click(); return text`),
      'Этот файл не подходит: ожидается файл объекта, FLASH.cfg, data.db, список устройств JSON или таблица Excel/CSV.');
    assert.deepEqual(await state(), KEPT);
  });

  test('nothing but the page itself reaches the native side', async () => {
    // The page's script world holds the bridge object and nothing more.
    assert.equal(await app.run('return typeof window.webkit?.messageHandlers?.vostrel'), 'undefined');
    // A frame of another origin (a sandboxed one: its origin is opaque) tries
    // each way there is: WebKit's handler, and the events the bridge uses on
    // the page's document. Its last try would turn the window dark.
    await until('the theme remembered', async () => existsSync(themeFile(copy)));
    assert.equal(readFileSync(themeFile(copy), 'utf8').trim(), 'light');
    const report = await app.wd('POST', `/session/${app.sessionId}/execute/async`, {
      script: `const done = arguments[0];
        window.addEventListener('message', (e) => { if (e.data && e.data.probe) done({ origin: e.origin, ...e.data }); });
        const frame = document.createElement('iframe');
        frame.sandbox = 'allow-scripts';
        frame.src = URL.createObjectURL(new Blob([\`<script>
          const r = { probe: true, handler: typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vostrel) };
          const ask = JSON.stringify({ id: 1, cmd: 'window.theme', args: { theme: 'dark' } });
          try { parent.document.dispatchEvent(new CustomEvent('vostrel:request', { detail: ask })); r.events = 'sent'; }
          catch (e) { r.events = e.name; }
          parent.postMessage(r, '*');
        <\\/script>\`], { type: 'text/html' }));
        document.body.append(frame);`,
      args: [],
    });
    assert.deepEqual(report, { origin: 'null', probe: true, handler: 'undefined', events: 'SecurityError' });
    await sleep(500);
    assert.equal(readFileSync(themeFile(copy), 'utf8').trim(), 'light', 'the frame changed nothing');
    // The page itself is heard.
    assert.deepEqual(await app.invoke('window.theme', { theme: 'dark' }), { value: null });
    assert.equal(readFileSync(themeFile(copy), 'utf8').trim(), 'dark');
    assert.deepEqual(await app.invoke('window.theme', { theme: 'light' }), { value: null });
  });

  test('what the page stores survives a restart of the program', async () => {
    await app.run('localStorage.setItem("dahua_theme", "dark"); localStorage.setItem("probe", "Пожарный <1>")');
    await app.end();
    await app.start();
    assert.equal(await app.run('return localStorage.getItem("probe")'), 'Пожарный <1>');
    assert.equal(await app.run('return document.documentElement.dataset.theme'), 'dark');
    assert.ok(readdirSync(path.join(copy.dir, 'data')).includes('com.kelvar.vostrel'),
      'the web view keeps its data in a folder named after the application');
  });
});

// The program's own dialogs and menus, read as a screen reader reads them:
// through the accessibility bus, on a session bus of the test's own.
describe('dialogs and menus are the program\'s own, in Russian', () => {
  let app, bus;

  const dialogsAndMenus = (what) => a11y(app.env, what);

  before(async () => {
    bus = await sessionBus();
    const copy = isolatedCopy();
    app = new Driven(copy, accessibleEnv(copy, bus));
    await app.open();
  });

  after(async () => {
    await app?.close();
    bus?.stop();
  });

  // Opens a dialog from the page (a moment later, so that the script that
  // asks returns at once), then reads it. Nothing is sent to WebDriver while
  // it is open: the answer comes from the keyboard alone.
  async function openDialog(call) {
    await app.run(`window.__answer = undefined;
                   setTimeout(() => { const a = ${call}; window.__answer = a === undefined ? 'closed' : a; }, 100)`);
    const [dialog] = await until('the dialog', async () => {
      const found = dialogsAndMenus('dialogs');
      return found.length ? found : null;
    });
    const id = await until('the dialog window', async () => visibleWindows('^Vostrel$').find((w) => w !== app.window));
    return { dialog, hints: xwin('hints', id), id };
  }

  async function answer(id, ...keys) {
    xdotool('windowfocus', '--sync', id);
    for (const k of keys) xdotool(...k);
    await until('the dialog to close', async () => dialogsAndMenus('dialogs').length === 0);
    return app.run('return window.__answer');
  }

  test('the message box, the question and the prompt', async () => {
    const main = parseInt(app.window, 10);
    const cases = [
      { call: 'alert("Готово.\\nЗаписано формул: 3")', texts: ['Готово.\nЗаписано формул: 3'], buttons: ['ОК'],
        answers: [[[['key', 'Return']], 'closed'], [[['key', 'Escape']], 'closed']] },
      { call: 'confirm("Очистить список формул?")', texts: ['Очистить список формул?'], buttons: ['Нет', 'Да'],
        answers: [[[['key', 'Return']], true], [[['key', 'Escape']], false]] },
      { call: 'prompt("Имя контроллера", "ППКП 1")', texts: ['Имя контроллера'], buttons: ['Отмена', 'ОК'], entries: ['ППКП 1'],
        // The default text comes back whole through the field (Cyrillic
        // included); typed text is Latin, which xdotool types reliably.
        answers: [
          [[['key', 'Return']], 'ППКП 1'],
          [[['key', 'ctrl+a'], ['type', 'Panel 2'], ['key', 'Return']], 'Panel 2'],
          [[['key', 'ctrl+a'], ['key', 'BackSpace'], ['key', 'Return']], ''],
          [[['type', 'x'], ['key', 'Escape']], null],
        ] },
    ];
    for (const c of cases) {
      for (const [keys, expected] of c.answers) {
        const { dialog, hints, id } = await openDialog(c.call);
        assert.deepEqual({ title: dialog.title, texts: dialog.texts, buttons: dialog.buttons },
          { title: 'Vostrel', texts: c.texts, buttons: c.buttons }, c.call);
        if (c.entries) assert.deepEqual(dialog.entries, c.entries);
        assert.deepEqual(hints, { transientFor: main, modal: true }, 'modal to the main window');
        if (SHOTS && keys === c.answers[0][0]) xwin('shot', id, path.join(SHOTS, `dialog-${c.buttons.length}-${c.texts[0].length}.png`));
        assert.deepEqual(await answer(id, ...keys), expected, `${c.call} ${JSON.stringify(keys)}`);
      }
    }
  });

  test('a right click opens a Russian text menu in a text field and nothing elsewhere', async () => {
    await app.run(`document.getElementById('addWrap').open = true; document.getElementById('fName').value = 'Датчик коридор';
                   document.getElementById('devSearch').value = ''`);
    const menus = async () => { await sleep(700); return dialogsAndMenus('menus'); };
    const openMenu = () => until('the menu', async () => { const m = dialogsAndMenus('menus'); return m.length ? m : null; });
    const closeMenus = async () => {
      xdotool('key', 'Escape');
      await until('the menu to close', async () => dialogsAndMenus('menus').length === 0);
    };
    for (const elsewhere of ['h2', '#devCount', '#btnAddDev', '.top h1']) {
      await app.click(elsewhere, 3);
      assert.deepEqual(await menus(), [], elsewhere);
    }
    const item = (name, enabled) => ({ name, enabled });
    await app.click('#fName', 3);
    assert.deepEqual(await openMenu(), [[item('Вырезать', false), item('Копировать', false), item('Вставить', true), item('Выделить всё', true)]]);
    // "Выделить всё" is the last item; then "Копировать" with the text selected.
    xdotool('key', 'Up');
    xdotool('key', 'Return');
    await sleep(300);
    assert.deepEqual(await app.run(`const f = document.getElementById('fName'); return [f.selectionStart, f.selectionEnd]`), [0, 14]);
    await app.click('#fName', 3);
    const [copyMenu] = await openMenu();
    assert.deepEqual(copyMenu.map((i) => i.enabled), [true, true, true, true]);
    xdotool('key', 'Down');
    xdotool('key', 'Down');
    xdotool('key', 'Return');
    await sleep(300);
    // "Вставить" into another, empty field.
    await app.click('#devSearch', 3);
    await openMenu();
    xdotool('key', 'Up');
    xdotool('key', 'Up');
    xdotool('key', 'Return');
    await until('the pasted text', async () => (await app.run(`return document.getElementById('devSearch').value`)) === 'Датчик коридор');
    assert.equal(await app.run(`return document.getElementById('fName').value`), 'Датчик коридор', 'copied, not cut');
    await closeMenus().catch(() => {});
  });
});

// What the window looks like, read from the X server.
describe('the window in the page\'s theme', () => {
  let copy;

  before(() => { copy = isolatedCopy(); });

  test('the controls follow the dark theme in the real window', async () => {
    // WebKit's DMA-BUF renderer paints very slowly on Xvfb's software GL;
    // the shared-memory one draws the same page at once.
    const app = new Driven(copy, { ...copy.env, WEBKIT_DISABLE_DMABUF_RENDERER: '1' });
    await app.open();
    try {
      await app.run(`document.getElementById('addWrap').open = true; document.getElementById('fName').value = 'Датчик коридор'`);
      // Points inside each control, away from its text and marks.
      const probes = await app.run(`const at = (s, dx, dy) => { const r = document.querySelector(s).getBoundingClientRect();
          return [Math.round(r.x + (dx < 0 ? r.width + dx : dx)), Math.round(r.y + (dy < 0 ? r.height + dy : dy))]; };
        return { select: at('#fType', -34, 4), check: at('#devGroup', 3, 3), number: at('#genDelay', 6, 4),
                 spinner: at('#genDelay', -16, 6), field: at('#fName', -8, 4) };`);
      const names = Object.keys(probes);
      const colours = async () => {
        await sleep(1500);
        const got = xwin('pixels', app.window, ...names.map((n) => probes[n].join(',')));
        return Object.fromEntries(names.map((n, i) => [n, got[i]]));
      };
      const light = await colours();
      await app.run(`document.documentElement.setAttribute('data-theme', 'dark')`);
      const dark = await colours();
      if (SHOTS) xwin('shot', app.window, path.join(SHOTS, 'window-dark.png'));
      await app.run(`document.documentElement.setAttribute('data-theme', 'light')`);
      await sleep(1500);
      if (SHOTS) xwin('shot', app.window, path.join(SHOTS, 'window-light.png'));
      for (const n of names) {
        assert.ok(lightness(light[n]) > 0.85, `${n} is light in the light theme: ${light[n]}`);
        assert.ok(lightness(dark[n]) < 0.2, `${n} is dark in the dark theme: ${dark[n]}`);
      }
      // The drop-down, the check box and the number field take the fields' colour.
      for (const n of ['select', 'check', 'number']) assert.equal(dark[n], dark.field, n);
    } finally {
      await app.close();
    }
  });

  test('a dark page starts dark: the window paints its background before the page', async () => {
    // The page tells the window its theme, which the window remembers.
    const app = new Driven(copy);
    await app.open();
    await app.run(`localStorage.setItem('dahua_theme', 'dark'); document.documentElement.setAttribute('data-theme', 'dark')`);
    await until('the remembered theme', async () => existsSync(themeFile(copy)) && readFileSync(themeFile(copy), 'utf8').trim() === 'dark');
    await app.close();

    // From the moment the window is mapped until the page has drawn its red
    // header: the header's point and a point of the page's background.
    async function startWatched() {
      const watcher = spawn(PYTHON, [path.join(HERE, 'xwin.py'), 'watch', 'Vostrel', '60', '500,40', '980,700', 'UNTIL=#d0021b'],
        { stdio: ['ignore', 'pipe', 'ignore'] });
      let out = '';
      watcher.stdout.on('data', (d) => (out += d));
      const watched = waitExit(watcher);
      await sleep(300);
      const program = spawn(copy.exe, [], { env: copy.env, stdio: 'ignore' });
      await watched;
      program.kill();
      await waitExit(program);
      return JSON.parse(out);
    }
    const [header, page] = await startWatched();
    assert.equal(header.at(-1), '#d0021b', 'the page drew');
    for (const colour of [...header, ...page]) assert.ok(lightness(colour) < 0.3, `a light frame: ${header} / ${page}`);

    // Without the remembered theme the same start does show light first:
    // the watch sees a flash where there is one.
    rmSync(themeFile(copy));
    const [, flashed] = await startWatched();
    assert.ok(flashed.some((c) => lightness(c) > 0.8), `no light frame seen: ${flashed}`);
    assert.equal(readFileSync(themeFile(copy), 'utf8').trim(), 'dark', 'remembered again');
  });
});

if (SHOTS) mkdirSync(SHOTS, { recursive: true });
