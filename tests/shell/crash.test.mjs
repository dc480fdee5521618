// The page's process killed under the real window: the window loads the page
// again, which comes back with what it stored and says so; a close while the
// page is being loaded again ends the program with what was stored; three
// crashes within a minute are told and end the program.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, readlinkSync } from 'node:fs';
import path from 'node:path';
import { HERE, PYTHON, isolatedCopy, Driven, until, visibleWindows, waitExit, xdotool, sleep, freePort } from './program.mjs';

const RESTARTED = 'Страница программы перезапущена после сбоя. Данные на месте.';
const GIVEN_UP = 'Страница программы трижды за минуту завершилась сбоем, и программа закрывается. '
  + 'Все данные сохранены: они будут на месте при следующем запуске.';
const F1 = '01203001010100=01203002050100';

// The process running `exe`, and a process's children by name (as the
// system shortens it: 15 characters).
function pidsOf(predicate) {
  const found = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const [state, ppid] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      // A process ended but not yet reaped by its parent is none.
      if (state !== 'Z' && predicate({ pid: Number(entry), name, ppid: Number(ppid) })) found.push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  return found;
}
const programPid = (exe) => pidsOf(({ pid }) => { try { return readlinkSync(`/proc/${pid}/exe`) === exe; } catch { return false; } })[0];
const children = (pid, name) => pidsOf((p) => p.ppid === pid && p.name === name.slice(0, 15));
const webProcess = (pid) => children(pid, 'WebKitWebProcess')[0];

// Kills the program's page process; gives its id.
async function killPage(program, before) {
  const victim = await until('the page process', async () => {
    const found = webProcess(program);
    return found && found !== before ? found : null;
  });
  process.kill(victim, 'SIGKILL');
  return victim;
}

// The program started by the test with WebKit's remote inspector on, and a
// WebDriver that attaches to it rather than starting it: the session a
// page's crash ends (the driver gives it up) is followed by a new one on the
// same program.
class Attached extends Driven {
  async open() {
    const inspector = await freePort();
    this.program = spawn(this.copy.exe, [], { env: { ...this.env, WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspector}` },
      stdio: 'ignore' });
    this.exited = waitExit(this.program);
    await until('the window', async () => visibleWindows('Vostrel$')[0], 60000);
    const port = await freePort();
    this.base = `http://127.0.0.1:${port}`;
    this.driver = spawn('WebKitWebDriver', [`--port=${port}`, `--target=127.0.0.1:${inspector}`, '--replace-on-new-session'],
      { stdio: 'ignore' });
    await until('WebKitWebDriver', async () => (await fetch(this.base + '/status')).ok);
    await this.start();
  }

  async start() {
    const session = await until('a session', () => this.wd('POST', '/session',
      { capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': {} } } }, 30000), 60000);
    this.sessionId = session.sessionId;
    [this.window] = visibleWindows('Vostrel$');
  }

  async close() {
    if (this.sessionId) await this.wd('DELETE', `/session/${this.sessionId}`).catch(() => {});
    this.driver?.kill();
    if (this.program.exitCode === null && this.program.signalCode === null) this.program.kill('SIGKILL');
  }
}

let copy;
let app;
before(async () => {
  copy = isolatedCopy();
  app = new Driven(copy);
  await app.open();
  await storeSite();
});
after(async () => { await app?.close(); });

// The site the tests start from, stored by the page: a device, a formula,
// a name not yet saved in any file (so the site has unsaved changes).
async function storeSite() {
  await app.run(`const $ = (id) => document.getElementById(id);
                 $('addWrap').open = true;
                 $('fName').value = 'Дым холл'; $('fZone').value = '03'; $('fAddr').value = '7';
                 $('btnAddDev').click();
                 window.addFormulas([arguments[0]]);
                 $('siteName').value = 'Школа'; $('siteName').dispatchEvent(new Event('input'));`, F1);
  await until('the site stored', async () => (await app.run('return !core.storeUnflushed()')) && windowTitle() === '• Школа — Vostrel');
}

// A new start under the WebDriver, on the same folders; its window is titled
// after the site.
async function restart() {
  await app.start();
  [app.window] = visibleWindows('Vostrel$');
}
const windowTitle = () => xdotool('getwindowname', app.window);
const shownLists = () => app.run('return [core.devices().map((d) => d.name), core.formulas().map((f) => f.text ?? f)]');
const ready = () => app.run("return !window.__old && document.documentElement.dataset.state === 'ready'");
const noticesShown = () => app.run(`const panel = document.getElementById('noticePanel');
                                    if (panel.hidden) document.getElementById('btnNotices').click();
                                    return document.getElementById('noticeList').textContent`);

test('the page killed comes back with its lists and says so; the page back is asked before the close', async () => {
  await app.close();
  const attached = new Attached(copy);
  app = attached;
  await attached.open();
  await until('the page', ready);
  const lists = await shownLists();
  assert.deepEqual(lists[0], ['Дым холл']);
  await app.run('window.__old = true');
  await killPage(attached.program.pid);
  await until('the page loaded again', async () => {
    if (!(await ready().catch(() => null))) await attached.start();
    return ready();
  }, 60000);
  assert.deepEqual(await shownLists(), lists);
  assert.equal(windowTitle(), '• Школа — Vostrel', 'still unsaved');
  const notices = await until('the notice', async () => { const text = await noticesShown(); return text.includes(RESTARTED) ? text : null; });
  assert.equal(notices.split(RESTARTED).length, 2, 'told once');
  // A reload of the page's own, with no crash before it, says nothing.
  await app.reloadAfter('location.reload()');
  assert.equal(await app.run("return document.getElementById('noticeCount').hidden"), true);
  assert.ok(!(await noticesShown()).includes(RESTARTED));

  // The page back is there to ask before the close; "Нет" ends the program.
  execFileSync(PYTHON, [path.join(HERE, 'wm_close.py'), app.window]);
  await until('the question', async () => app.run("return document.getElementById('saveAsk').open"));
  await app.run("setTimeout(() => document.getElementById('saveAskNo').click(), 100)");
  const result = await Promise.race([attached.exited, sleep(30000).then(() => 'still running')]);
  assert.deepEqual(result, { code: 0, signal: null });
  await app.close();
  app = new Driven(copy);
  await app.open();
});

// The program started by itself, on the same folders, with a WebDriver
// session after it to look at what was stored.
async function startPlain() {
  await app.end();
  // The program the WebDriver ran may still be ending after its session (its
  // window, named after the site, is not the one the driver's end waits
  // for): two programs on one store would hold each other up.
  await until('the earlier program to end', async () => programPid(copy.exe) === undefined, 60000);
  let stderr = '';
  const child = spawn(copy.exe, [], { env: copy.env, stdio: ['ignore', 'ignore', 'pipe'] });
  child.stderr.on('data', (d) => (stderr += d));
  const exited = waitExit(child);
  const window = await until('the window', async () => visibleWindows('^• Школа — Vostrel$')[0], 60000);
  return { child, window, exited, stderr: () => stderr };
}

test('a close while the page is being loaded again ends the program, with what was stored', async () => {
  const lists = await shownLists();
  const program = await startPlain();
  // The page loaded again cannot start while the web view's store (its
  // network process) is held still, so the close comes while it is down.
  const network = children(program.child.pid, 'WebKitNetworkProcess')[0];
  assert.ok(network, 'the network process');
  process.kill(network, 'SIGSTOP');
  try {
    const killed = await killPage(program.child.pid);
    await until('the page loading again', async () => { const p = webProcess(program.child.pid); return p && p !== killed; });
    execFileSync(PYTHON, [path.join(HERE, 'wm_close.py'), program.window]);
    const result = await Promise.race([program.exited, sleep(30000).then(() => 'still running')]);
    if (result === 'still running') program.child.kill('SIGKILL');
    assert.deepEqual(result, { code: 0, signal: null }, program.stderr());
  } finally {
    try { process.kill(network, 'SIGCONT'); } catch { /* gone */ }
  }
  await until('the network process to end', async () => {
    try { process.kill(network, 0); return false; } catch { return true; }
  });
  await restart();
  assert.deepEqual(await shownLists(), lists);
  assert.equal(windowTitle(), '• Школа — Vostrel', 'still unsaved');
});

test('three crashes within a minute are told, and the program ends with what was stored', async () => {
  const lists = await shownLists();
  const program = await startPlain();
  try {
    let killed;
    for (let i = 0; i < 3; i++) killed = await killPage(program.child.pid, killed);
    const box = await until('the message box', async () => visibleWindows('^Vostrel$').find((w) => w !== program.window), 30000);
    // The program writes to standard error before it shows the box, but the
    // pipe may be read here only after the box is seen.
    await until('the reason on standard error', async () => program.stderr().includes(GIVEN_UP))
      .catch(() => assert.fail(`standard error: ${program.stderr()}`));
    assert.equal(webProcess(program.child.pid), undefined, 'the page is not loaded a third time');
    xdotool('windowfocus', '--sync', box);
    xdotool('key', 'Return');
    const result = await Promise.race([program.exited, sleep(30000).then(() => 'still running')]);
    assert.deepEqual(result, { code: 1, signal: null }, program.stderr());
  } finally {
    // A failed step leaves no program behind with its box open.
    if (program.child.exitCode === null && program.child.signalCode === null) program.child.kill('SIGKILL');
  }
  await restart();
  assert.deepEqual(await shownLists(), lists);
});
