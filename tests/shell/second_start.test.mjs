// Files given to the program from outside: `vostrel FILE` opens a site file
// at start, and a second start with a file hands the file to the program
// already running and ends at once, on a session bus and without one (a
// bare X session); a second start that finds the data folder held by a
// program that does not answer says so and ends, leaving the store alone;
// another user is not heard.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { chmodSync, mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { PYTHON, isolatedCopy, until, visibleWindows, waitExit, sessionBus, xdotool } from './program.mjs';

const ALREADY_RUNNING = 'Vostrel уже запущен.';

let bus;
const running = [];
before(async () => { bus = await sessionBus(); });
after(async () => {
  for (const child of running) {
    if (child.exitCode === null && child.signalCode === null) {
      child.kill();
      await waitExit(child);
    }
  }
  bus?.stop();
});

const site = (name, formulas) => JSON.stringify({ format: 'vostrel-site', version: 1, name, devices: [], formulas });
const titled = (title) => until(`a window titled "${title}"`, async () => visibleWindows(`^${title}$`)[0], 60000);
const within = (promise, ms) => Promise.race([promise, new Promise((r) => setTimeout(() => r('still running'), ms))]);

function start(copy, env, args) {
  const child = spawn(copy.exe, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  running.push(child);
  return { child, exited: waitExit(child), stderr: () => stderr };
}

// The environment of a bare X session: no session bus named (where
// dbus-launch is installed, GLib would start one for the display), or one
// named that is not there.
function withoutBus(env) {
  const bare = { ...env };
  delete bare.DBUS_SESSION_BUS_ADDRESS;
  return bare;
}
const unreachableBus = (copy) => ({ ...copy.env, DBUS_SESSION_BUS_ADDRESS: `unix:path=${path.join(copy.dir, 'no-bus')}` });

for (const [kind, envOf] of [['on a session bus', (copy) => ({ ...copy.env, DBUS_SESSION_BUS_ADDRESS: bus.address })],
  ['no session bus', (copy) => withoutBus(copy.env)], ['a session bus that is not there', unreachableBus]]) {
  test(`a site file on the command line is opened at start; a second start hands its file over and ends (${kind})`, async () => {
    const copy = isolatedCopy();
    const env = envOf(copy);
    const one = path.join(copy.dir, 'one.vostrel');
    const two = path.join(copy.dir, 'two.vostrel');
    writeFileSync(one, site('Первый', ['01203001010100=01203002050100']));
    writeFileSync(two, site('Второй', ['01203001010100=01203003050100']));

    const first = start(copy, env, [one]);
    const window = await titled('Первый — Vostrel');

    const second = start(copy, env, [two]);
    assert.deepEqual(await within(second.exited, 20000), { code: 0, signal: null }, `the second start ends at once: ${second.stderr()}`);
    await titled('Второй — Vostrel');
    assert.equal(xdotool('getwindowname', window), 'Второй — Vostrel', 'in the window of the first start');
    assert.equal(visibleWindows('Vostrel$').length, 1);

    // Without a file, the second start only brings the window forward.
    const third = start(copy, env, []);
    assert.deepEqual(await within(third.exited, 20000), { code: 0, signal: null }, third.stderr());
    assert.equal(visibleWindows('Vostrel$').length, 1);

    first.child.kill();
    await first.exited;
  });
}

// The data folder's lock held by something that answers no hand-over (here
// a plain lock holder, as a program that hangs): the second start waits a
// few seconds for an answer, then says so and ends without a window of its own.
test('a second start that cannot hand over says that the program runs already and ends', async () => {
  const copy = isolatedCopy();
  const folder = path.join(copy.dir, 'data', 'com.kelvar.vostrel');
  mkdirSync(folder, { recursive: true });
  const holder = spawn('flock', ['--exclusive', path.join(folder, 'instance.lock'), 'sleep', '120'], { stdio: 'ignore' });
  running.push(holder);
  try {
    await until('the lock held', async () => {
      const probe = spawn('flock', ['--nonblock', path.join(folder, 'instance.lock'), 'true'], { stdio: 'ignore' });
      return (await waitExit(probe)).code === 1;
    });
    const second = start(copy, unreachableBus(copy), []);
    const box = await titled('Vostrel');
    xdotool('windowfocus', '--sync', box);
    xdotool('key', 'Return');
    assert.deepEqual(await within(second.exited, 20000), { code: 1, signal: null });
    assert.equal(second.stderr().trim().split('\n').at(-1), ALREADY_RUNNING);
  } finally {
    holder.kill();
  }
});

// Another user who reaches the running program's socket (its folder and
// the socket opened up here, as a careless system might leave them) hands
// over nothing: the program hangs up unanswered.
test('a hand-over from another user is refused', { skip: process.getuid() !== 0 && 'needs another user to run as' }, async () => {
  const copy = isolatedCopy();
  const env = withoutBus(copy.env);
  const mine = path.join(copy.dir, 'mine.vostrel');
  writeFileSync(mine, site('Мой', []));
  const first = start(copy, env, [mine]);
  await titled('Мой — Vostrel');
  const folder = path.join(copy.dir, 'data', 'com.kelvar.vostrel');
  const socket = path.join(folder, 'instance.socket');
  for (const dir of [copy.dir, path.join(copy.dir, 'data'), folder]) chmodSync(dir, 0o711);
  chmodSync(socket, 0o666);
  const client = `import socket, sys
s = socket.socket(socket.AF_UNIX)
s.connect(sys.argv[1])
try:
    s.sendall(sys.argv[2].encode())
    s.shutdown(socket.SHUT_WR)
    print(repr(s.recv(2)))
except (BrokenPipeError, ConnectionResetError):  # hung up, the hand-over unread
    print(repr(b''))`;
  const answer = (as) => execFileSync('setpriv', [...as, PYTHON, '-c', client, socket, JSON.stringify([mine])],
    { encoding: 'utf8' }).trim();
  assert.equal(answer(['--reuid=65534', '--regid=65534', '--clear-groups']), "b''", 'another user is hung up on');
  assert.equal(answer([]), "b'ok'", 'the same user is answered');
  first.child.kill();
  await first.exited;
});
