// What the tests of the real executable share: an isolated copy of the
// program with its own per-user folders, waiting, finding its windows on the
// X server, and driving the page in the window through WebKit's automation.
import { spawn, execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readdirSync, readlinkSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';

export const BUILD_DIR = process.env.VOSTREL_BUILD_DIR || 'build';
// The program with the test page packed inside (the core's exports only
// tests call included), as the tests of the window drive it.
export const BUILT = path.resolve(BUILD_DIR, 'shell/vostrel-test');
// The program as shipped, for what measures it rather than drives it.
export const SHIPPED = path.resolve(BUILD_DIR, 'shell/vostrel');
export const HERE = path.resolve('tests/shell');
export const PYTHON = '/usr/bin/python3';
// Where screenshots of the window go when asked for (a folder).
export const SHOTS = process.env.VOSTREL_SCREENSHOTS;
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A copy of the executable alone in an empty folder, with its own per-user
// folders: whatever the page shows can only come from inside the file.
export function isolatedCopy(built = BUILT) {
  const dir = mkdtempSync(path.join(tmpdir(), 'vostrel-shell-'));
  const exe = path.join(dir, 'vostrel');
  copyFileSync(built, exe);
  execFileSync('chmod', ['+x', exe]);
  const env = { ...process.env, XDG_DATA_HOME: path.join(dir, 'data'), XDG_CACHE_HOME: path.join(dir, 'cache'),
    XDG_CONFIG_HOME: path.join(dir, 'config'), NO_AT_BRIDGE: '1' };
  return { dir, exe, env };
}

export function freePort() {
  return new Promise((resolve) => {
    const srv = createServer();
    srv.listen(0, '127.0.0.1', () => { const { port } = srv.address(); srv.close(() => resolve(port)); });
  });
}

export async function until(what, probe, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await probe().catch(() => null);
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(150);
  }
}

// Asks window `id` to close as a window manager does (wm_close.py), once,
// and gives whether `done()` came to hold within `ms`.
export async function askedToClose(id, done, ms = 45000) {
  execFileSync(PYTHON, [path.join(HERE, 'wm_close.py'), String(id)]);
  return until('the close to be heard', async () => done(), ms).then(() => true, () => false);
}

// Windows shown on the screen whose names match. GTK keeps a 1×1 window
// off the screen for drag and drop, named as the program is, once a drop
// has come; it is no window of the program's to look at or answer.
export function visibleWindows(name) {
  let ids;
  try {
    ids = execFileSync('xdotool', ['search', '--onlyvisible', '--name', name], { encoding: 'utf8' }).trim().split('\n').filter(Boolean);
  } catch {
    return [];
  }
  return ids.filter((id) => {
    try {
      const { WIDTH, HEIGHT } = geometry(id);
      return Number(WIDTH) > 1 || Number(HEIGHT) > 1;
    } catch {
      return false;  // gone meanwhile
    }
  });
}

export function geometry(id) {
  // A window gone meanwhile throws; xdotool's own report of it is not shown.
  const out = execFileSync('xdotool', ['getwindowgeometry', '--shell', id], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  return Object.fromEntries(out.trim().split('\n').map((l) => l.split('=')));
}

export function waitExit(child) {
  return new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
}

export const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' }).trim();
export function xwin(...args) {
  const out = execFileSync(PYTHON, [path.join(HERE, 'xwin.py'), ...args.map(String)], { encoding: 'utf8' });
  return out.trim() ? JSON.parse(out) : undefined;
}

// A session bus of the test's own, on which the program's accessibility
// objects can be read (a11y.py). `stop()` ends it.
export async function sessionBus() {
  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const address = await new Promise((resolve) => bus.stdout.once('data', (d) => resolve(String(d).trim())));
  return { address, stop: () => bus.kill() };
}

// The environment of `copy` with the accessibility bridge on, on `bus`.
export function accessibleEnv(copy, bus) {
  const env = { ...copy.env, DBUS_SESSION_BUS_ADDRESS: bus.address };
  delete env.NO_AT_BRIDGE;
  return env;
}

// What the program shows outside its page, read through the accessibility
// bus (see a11y.py): 'dialogs' or 'menus'.
export const a11y = (env, what) => JSON.parse(execFileSync(PYTHON, [path.join(HERE, 'a11y.py'), what],
  { encoding: 'utf8', env, stdio: ['ignore', 'pipe', 'ignore'] }));

// Types `text` over the focused entry of the system's dialog `title`
// (window `id`) and waits until the dialog's entry holds it whole. For a
// letter its keymap lacks, xdotool maps a spare key first, and under load
// such keys can come before the dialog has seen the new map and be lost
// ("иица.xlsx" for "матрица.xlsx"): a text that came out short is typed
// again, and in the end put into the entry through the accessibility bus,
// as pasting it would.
export async function typeIntoDialog(env, id, title, text, tries = 2) {
  let seen = [];
  const holds = () => until(`«${text}» in the dialog`, async () => {
    const dialog = a11y(env, 'dialogs').find((d) => d.title === title);
    seen = dialog?.entries ?? seen;
    return dialog?.entries.includes(text) || null;
  }, 4000).catch(() => null);
  for (let i = 0; i < tries; ++i) {
    xdotool('windowfocus', '--sync', id);
    await sleep(200);
    xdotool('key', 'ctrl+a');
    xdotool('type', '--delay', '20', text);
    if (await holds()) return;
  }
  execFileSync(PYTHON, [path.join(HERE, 'a11y.py'), 'settext', title, text], { env, stdio: 'ignore' });
  if (await holds()) return;
  throw new Error(`the dialog «${title}» never showed «${text}» typed into it (its entries: ${JSON.stringify(seen)})`);
}

// Whether a process runs the program at `exe` (a test's own copy of it).
function runs(exe) {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readlinkSync(`/proc/${entry}/exe`) === exe) return true;
    } catch {
      // gone meanwhile, or not ours to read
    }
  }
  return false;
}

// The program under WebKitWebDriver: each session starts the program anew,
// and ending one ends the program.
export class Driven {
  // `args`: the program's command line at the next start.
  constructor(copy, env = copy.env) { this.copy = copy; this.env = env; this.args = []; }

  async open() {
    const port = await freePort();
    this.base = `http://127.0.0.1:${port}`;
    this.driver = spawn('WebKitWebDriver', [`--port=${port}`], { env: this.env, stdio: 'ignore' });
    await until('WebKitWebDriver', async () => (await fetch(this.base + '/status')).ok);
    await this.start();
  }

  async wd(method, url, body, ms = 120000) {
    const res = await fetch(this.base + url, { method, headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body), signal: AbortSignal.timeout(ms) });
    const json = await res.json();
    if (!res.ok) throw new Error(`${method} ${url}: ${JSON.stringify(json.value)}`);
    return json.value;
  }

  run(script, ...args) { return this.wd('POST', `/session/${this.sessionId}/execute/sync`, { script, args }); }

  // Runs `script` (which ends in a reload) and waits for the new page to be
  // ready: the old page keeps saying 'ready' until it is gone, so the wait
  // asks for a document the script has not marked.
  async reloadAfter(script, ...args) {
    await this.run(`window.__old = true; ${script}`, ...args).catch(() => {});
    await until('the reloaded page', async () => (await this.run(
      "return !window.__old && document.documentElement.dataset.state === 'ready'")) === true);
  }

  invoke(cmd, args) {
    return this.wd('POST', `/session/${this.sessionId}/execute/async`, {
      script: `const [cmd, args, done] = arguments;
               window.__VOSTREL__.invoke(cmd, args).then((value) => done({ value }), (e) => done({ error: e.message }));`,
      args: [cmd, args],
    });
  }

  // Changes the working copy the shell keeps, as a hand would: `edit` gets
  // its texts by key to change (the commit record is dropped, as no hand
  // writes one). The page takes it at its next start or reload.
  async editCopy(edit) {
    const got = await this.invoke('workcopy.read', {});
    if (got.error) throw new Error(got.error);
    const copy = got.value?.text ? JSON.parse(got.value.text) : { format: 'vostrel-working-copy', version: 1, texts: {} };
    edit(copy.texts);
    delete copy.texts.dahua_commit_v1;
    const put = await this.invoke('workcopy.write', { text: JSON.stringify(copy) });
    if (put.error) throw new Error(put.error);
  }

  // Starts the page again on these lists, as the working copy holds them
  // (a list not given stays as it is).
  async seed({ devices, formulas }) {
    await this.editCopy((texts) => {
      if (devices) texts.dahua_devices_v1 = JSON.stringify(devices);
      if (formulas) texts.dahua_formulas_v1 = JSON.stringify(formulas);
    });
    await this.reloadAfter('location.reload()');
  }

  async start() {
    // A loaded machine now and then leaves a new session unanswered: it is
    // asked for once more, after a minute, rather than waited on for good.
    const ask = () => this.wd('POST', '/session', { capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary: this.copy.exe, args: this.args } } } }, 60000);
    const session = await ask().catch(async () => {
      await this.end();
      return ask();
    });
    this.sessionId = session.sessionId;
    await until('the page start-up', async () => (await this.run('return document.documentElement.dataset.state')) === 'ready');
    [this.window] = visibleWindows('^Vostrel$');
  }

  async end() {
    if (this.sessionId) await this.wd('DELETE', `/session/${this.sessionId}`).catch(() => {});
    this.sessionId = null;
    // The program ends with its session; the next start waits for that, so
    // that two never share the per-user folders.
    await until('the program to end', async () => visibleWindows('^Vostrel$').length === 0).catch(() => {});
    // A window named after a site is not the one looked for above: the
    // program's own process is waited for as well.
    await until('the program\'s process to end', async () => !runs(this.copy.exe)).catch(() => {});
  }

  async close() {
    await this.end();
    this.driver?.kill();
  }

  // The middle of an element of the page, in window coordinates.
  async centreOf(selector) {
    return this.run(`const r = document.querySelector(arguments[0]).getBoundingClientRect();
                     return [Math.round(r.x + Math.min(r.width / 2, 30)), Math.round(r.y + r.height / 2)]`, selector);
  }

  async click(selector, button = 1) {
    const [x, y] = await this.centreOf(selector);
    xdotool('mousemove', '--window', this.window, x, y);
    xdotool('click', button);
  }
}

// Drags `file` from a window beside the main one onto the page, as from a
// file manager.
export async function dragIn(file) {
  const source = spawn(PYTHON, [path.join(HERE, 'drag_source.py'), '1100', '100', file], { stdio: ['ignore', 'pipe', 'ignore'] });
  try {
    await new Promise((resolve, reject) => {
      source.stdout.on('data', (d) => String(d).includes('ready') && resolve());
      source.on('exit', () => reject(new Error('the drag source ended early')));
    });
    await sleep(300);
    xdotool('mousemove', 1150, 130);
    xdotool('mousedown', 1);
    for (let i = 1; i <= 10; i++) {
      xdotool('mousemove', 1150 - i * 60, 130 + i * 30);
      await sleep(50);
    }
    await sleep(300);
    xdotool('mouseup', 1);
    await sleep(500);
  } finally {
    source.kill();
  }
}
