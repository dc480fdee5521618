// The real executable in a real window (run under Xvfb by the test command).
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';

const BUILD_DIR = process.env.VOSTREL_BUILD_DIR || 'build';
const BUILT = path.resolve(BUILD_DIR, 'shell/vostrel');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A copy of the executable alone in an empty folder, with its own per-user
// folders: whatever the page shows can only come from inside the file.
function isolatedCopy() {
  const dir = mkdtempSync(path.join(tmpdir(), 'vostrel-shell-'));
  const exe = path.join(dir, 'vostrel');
  copyFileSync(BUILT, exe);
  execFileSync('chmod', ['+x', exe]);
  const env = { ...process.env, XDG_DATA_HOME: path.join(dir, 'data'), XDG_CACHE_HOME: path.join(dir, 'cache'),
    XDG_CONFIG_HOME: path.join(dir, 'config'), NO_AT_BRIDGE: '1' };
  return { dir, exe, env };
}

function freePort() {
  return new Promise((resolve) => {
    const srv = createServer();
    srv.listen(0, '127.0.0.1', () => { const { port } = srv.address(); srv.close(() => resolve(port)); });
  });
}

async function until(what, probe, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await probe().catch(() => null);
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(150);
  }
}

function visibleWindows(name) {
  try {
    return execFileSync('xdotool', ['search', '--onlyvisible', '--name', name], { encoding: 'utf8' }).trim().split('\n').filter(Boolean);
  } catch {
    return [];
  }
}

function geometry(id) {
  const out = execFileSync('xdotool', ['getwindowgeometry', '--shell', id], { encoding: 'utf8' });
  return Object.fromEntries(out.trim().split('\n').map((l) => l.split('=')));
}

function waitExit(child) {
  return new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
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
  await sleep(1500); // let the page load, as a user would
  execFileSync('/usr/bin/python3', [path.resolve('tests/shell/wm_close.py'), id]);
  const result = await Promise.race([exited, sleep(15000).then(() => 'still running')]);
  if (result === 'still running') child.kill('SIGKILL');
  assert.deepEqual(result, { code: 0, signal: null }, stderr);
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
  let driver, base, sessionId, copy;

  async function wd(method, url, body) {
    const res = await fetch(base + url, { method, headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body) });
    const json = await res.json();
    if (!res.ok) throw new Error(`${method} ${url}: ${JSON.stringify(json.value)}`);
    return json.value;
  }

  const run = (script, ...args) => wd('POST', `/session/${sessionId}/execute/sync`, { script, args });
  const invoke = (cmd, args) => wd('POST', `/session/${sessionId}/execute/async`, {
    script: `const [cmd, args, done] = arguments;
             window.__VOSTREL__.invoke(cmd, args).then((value) => done({ value }), (e) => done({ error: e.message }));`,
    args: [cmd, args],
  });

  // Each session starts the program anew; ending one ends the program.
  async function startProgram() {
    const session = await wd('POST', '/session', { capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary: copy.exe, args: [] } } } });
    sessionId = session.sessionId;
    await until('the page start-up', async () => (await run('return document.documentElement.dataset.state')) === 'ready');
  }

  before(async () => {
    copy = isolatedCopy();
    const port = await freePort();
    base = `http://127.0.0.1:${port}`;
    driver = spawn('WebKitWebDriver', [`--port=${port}`], { env: copy.env, stdio: 'ignore' });
    await until('WebKitWebDriver', async () => (await fetch(base + '/status')).ok);
    await startProgram();
  });

  after(async () => {
    if (sessionId) await wd('DELETE', `/session/${sessionId}`).catch(() => {});
    driver?.kill();
  });

  test('the window shows the page served from inside the executable', async () => {
    // Beside the executable there is nothing but the per-user folders.
    assert.deepEqual(readdirSync(copy.dir).filter((n) => !['vostrel', 'data', 'cache', 'config'].includes(n)), []);
    assert.equal(await run('return location.href'), 'app://localhost/index.html');
    assert.equal(await run('return document.title'), 'Vostrel · Dahua АПС');
    assert.equal(await run('return devCode({ppkp:"01",shs:"2",zone:"03",addr:"1",type:"01"})'), '0120300101');
    const [id] = visibleWindows('^Vostrel$');
    assert.ok(id, 'a visible window titled Vostrel');
    const g = geometry(id);
    assert.equal(`${g.WIDTH}x${g.HEIGHT}`, '1000x800');
  });

  test('greet answers any text name and refuses everything else', async () => {
    const greeting = (name) => `Hello, ${name}! You've been greeted from native!`;
    for (const name of ['', 'O\'Brien "Bob"', 'Пожарный извещатель']) {
      assert.deepEqual(await invoke('greet', { name }), { value: greeting(name) });
    }
    for (const args of [{}, { name: 42 }, { name: null }]) {
      assert.deepEqual(await invoke('greet', args), { error: 'invalid args `name` for command `greet`: expected a text' });
    }
    assert.deepEqual(await invoke('plugin:fs|read_file', { path: '/etc/passwd' }), { error: 'command plugin:fs|read_file not found' });
    assert.deepEqual(await invoke('opener.open_url', { url: 'file:///etc/passwd' }), { error: 'not allowed to open url file:///etc/passwd' });
  });

  test('what the page stores survives a restart of the program', async () => {
    await run('localStorage.setItem("dahua_theme", "dark"); localStorage.setItem("probe", "Пожарный <1>")');
    await wd('DELETE', `/session/${sessionId}`);
    sessionId = null;
    await startProgram();
    assert.equal(await run('return localStorage.getItem("probe")'), 'Пожарный <1>');
    assert.equal(await run('return document.documentElement.dataset.theme'), 'dark');
    assert.ok(readdirSync(path.join(copy.dir, 'data')).includes('com.kelvar.vostrel'),
      'the web view keeps its data in a folder named after the application');
  });
});
