// What the page in the real window can ask of the native side, whatever it
// sends: `greet`, the opener's checked actions, and the window's own two
// (its theme, its text menu); everything else, every argument of the wrong
// kind, every address that is no web, mail or telephone address, and every
// malformed message is refused with a reply, and the program goes on.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { isolatedCopy, Driven } from './program.mjs';

let app;
let copy;
before(async () => {
  copy = isolatedCopy();
  app = new Driven(copy);
  await app.open();
});
after(async () => { await app?.close(); });

const notFound = (cmd) => ({ error: `command ${cmd} not found` });
const invalid = (cmd, key, expected = 'a text') => ({ error: `invalid args \`${key}\` for command \`${cmd}\`: expected ${expected}` });

test('unknown commands and arguments of the wrong kind are refused', async () => {
  const cases = [
    ['plugin:fs|read_file', { path: '/etc/passwd' }, notFound('plugin:fs|read_file')],
    ['shell.execute', { program: 'sh', args: ['-c', 'id'] }, notFound('shell.execute')],
    ['GREET', { name: 'x' }, notFound('GREET')],
    ['greet ', { name: 'x' }, notFound('greet ')],
    ['', {}, notFound('')],
    ['__proto__', {}, notFound('__proto__')],
    ['opener.open_path', { path: '/bin/sh' }, notFound('opener.open_path')],
    ['window.quit', {}, notFound('window.quit')],
    ['folder.delete', { path: ['data.db'] }, notFound('folder.delete')],
    ['greet', { name: 42 }, invalid('greet', 'name')],
    ['greet', { name: ['a'] }, invalid('greet', 'name')],
    ['greet', { name: { toString: 'x' } }, invalid('greet', 'name')],
    ['greet', [], invalid('greet', 'name')],
    ['greet', 'name', invalid('greet', 'name')],
    ['greet', null, invalid('greet', 'name')],
    ['opener.open_url', { url: 5 }, invalid('opener.open_url', 'url')],
    ['opener.open_url', { href: 'https://example.org/' }, invalid('opener.open_url', 'url')],
    ['opener.reveal_item_in_dir', { path: {} }, invalid('opener.reveal_item_in_dir', 'path')],
    ['window.theme', { theme: 1 }, invalid('window.theme', 'theme')],
    ['window.text_menu', { editable: 'yes', selection: false }, invalid('window.text_menu', 'editable', 'true or false')],
    ['window.text_menu', { editable: true }, invalid('window.text_menu', 'selection', 'true or false')],
    ['window.site', { title: 1, unsaved: false }, invalid('window.site', 'title')],
    ['window.site', { title: 'x', unsaved: 'yes' }, invalid('window.site', 'unsaved', 'true or false')],
    // The page names no file but a site file at a local path, and no folder's
    // file before the user has chosen the folder.
    ['site.save', { path: '/etc/passwd', text: 'x' }, { error: 'программа открывает и записывает только файлы .vostrel и .json: /etc/passwd' }],
    ['site.save', { path: '/tmp/a.vostrel' }, invalid('site.save', 'text')],
    ['site.read', { path: '/etc/shadow' }, { error: 'программа открывает и записывает только файлы .vostrel и .json: /etc/shadow' }],
    ['folder.read', { path: ['data.db'] }, { error: 'no folder chosen' }],
    ['folder.write', { path: ['..', 'x'], data: '', fresh: true }, { error: 'no folder chosen' }],
  ];
  for (const [cmd, args, expected] of cases) {
    assert.deepEqual(await app.invoke(cmd, args), expected, `${JSON.stringify(cmd)} ${JSON.stringify(args)}`);
  }
});

test('the opener opens no address but a web, mail or telephone one, and reveals only local absolute paths', async () => {
  for (const url of ['javascript:alert(1)', 'JavaScript:alert(1)', ' javascript:alert(1)', 'file:///etc/passwd',
    'FILE:///etc/passwd', 'file:/etc/passwd', 'data:text/html,<script>alert(1)</script>', 'vbscript:msgbox',
    'about:blank', 'app://localhost/index.html', 'blob:app://localhost/x', 'http:/example.org', 'https:example.org',
    'smb://server/share', 'ftp://example.org/', '/bin/sh', 'sh -c id', '']) {
    assert.deepEqual(await app.invoke('opener.open_url', { url }), { error: `not allowed to open url ${url}` }, url);
  }
  for (const p of ['relative/data.db', 'file:///etc/passwd', '//server/share', '\\\\server\\share']) {
    assert.deepEqual(await app.invoke('opener.reveal_item_in_dir', { path: p }), { error: `not allowed to reveal ${p}` }, p);
  }
});

test('the window\'s theme takes only its two themes', async () => {
  const themeFile = path.join(copy.dir, 'data', 'com.kelvar.vostrel', 'window-theme');
  for (const theme of ['<script>', '../../etc/passwd', 'dark\nlight', 'x'.repeat(10000)]) {
    assert.deepEqual(await app.invoke('window.theme', { theme }), { value: null });
    if (existsSync(themeFile)) assert.match(readFileSync(themeFile, 'utf8').trim(), /^(light|dark)$/);
  }
  assert.deepEqual(await app.invoke('window.theme', { theme: 'light' }), { value: null });
});

test('huge arguments and malformed messages get a reply, and the program goes on', async () => {
  const big = 'Я'.repeat(4 * 1024 * 1024);
  const answer = await app.wd('POST', `/session/${app.sessionId}/execute/async`, {
    script: `const [big, done] = arguments;
             window.__VOSTREL__.invoke('greet', { name: big }).then((v) => done(v.length), (e) => done('error ' + e.message));`,
    args: [big],
  });
  assert.equal(answer, `Hello, ${big}! You've been greeted from native!`.length);
  assert.deepEqual(await app.invoke('x'.repeat(1024 * 1024), {}), notFound('x'.repeat(1024 * 1024)));

  // Raw messages straight into the page's side of the bridge: each is
  // answered as malformed (or not at all when it carries no text), never run.
  const replies = await app.wd('POST', `/session/${app.sessionId}/execute/async`, {
    script: `const done = arguments[0];
      const got = [];
      const listen = (e) => got.push(e.detail);
      document.addEventListener('vostrel:reply', listen);
      const raw = ['not json', '[1,2]', '{"id":1}', '{"id":2,"cmd":7}', '{"id":3,"cmd":null,"args":{}}',
        '{"id":4,"cmd":"greet","args":{"name":"\\\\ud800"}}', '\\u0000', '{"id":"x","cmd":"greet","args":{"name":"ok"}}',
        '{"id":5,"cmd":"greet","args":{"name":"' + '\\u0410'.repeat(100000) + '"}}'];
      for (const text of raw) document.dispatchEvent(new CustomEvent('vostrel:request', { detail: text }));
      // Not a text at all: not even read.
      document.dispatchEvent(new CustomEvent('vostrel:request', { detail: { cmd: 'greet', args: { name: 'x' } } }));
      setTimeout(() => { document.removeEventListener('vostrel:reply', listen); done(got); }, 1500);`,
    args: [],
  });
  const parsed = replies.map((r) => JSON.parse(r));
  const byId = (id) => parsed.find((r) => r.id === id);
  assert.equal(parsed.length, 9, 'one reply for each text, none for the object');
  // Not JSON, not an object, an escaped lone surrogate, a NUL: no id to answer to.
  assert.deepEqual(parsed.filter((r) => r.id === undefined), Array(4).fill({ ok: false, error: 'malformed message' }));
  for (const id of [1, 2, 3]) assert.deepEqual(byId(id), { id, ok: false, error: 'malformed message' });
  assert.equal(byId(5).value, `Hello, ${'А'.repeat(100000)}! You've been greeted from native!`);
  assert.deepEqual(byId('x'), { id: 'x', ok: true, value: "Hello, ok! You've been greeted from native!" });

  // Still answering, and still the page.
  assert.deepEqual(await app.invoke('greet', { name: 'Мир' }), { value: "Hello, Мир! You've been greeted from native!" });
  assert.equal(await app.run('return location.href'), 'app://localhost/index.html');
});
