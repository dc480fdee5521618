// Files given to the program from outside: `vostrel FILE` opens a site file
// at start, and a second start with a file hands the file to the program
// already running (through the session bus) and ends at once.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { isolatedCopy, until, visibleWindows, waitExit, sessionBus, xdotool } from './program.mjs';

let bus;
let copy;
let env;
let first;
before(async () => {
  bus = await sessionBus();
  copy = isolatedCopy();
  env = { ...copy.env, DBUS_SESSION_BUS_ADDRESS: bus.address };
});
after(async () => {
  if (first && first.exitCode === null) {
    first.kill();
    await waitExit(first);
  }
  bus?.stop();
});

const site = (name, formulas) => JSON.stringify({ format: 'vostrel-site', version: 1, name, devices: [], formulas });
const titled = (title) => until(`a window titled "${title}"`, async () => visibleWindows(`^${title}$`)[0], 60000);

test('a site file on the command line is opened at start; a second start hands its file over and ends', async () => {
  const one = path.join(copy.dir, 'one.vostrel');
  const two = path.join(copy.dir, 'two.vostrel');
  writeFileSync(one, site('Первый', ['01203001010100=01203002050100']));
  writeFileSync(two, site('Второй', ['01203001010100=01203003050100']));

  first = spawn(copy.exe, [one], { env, stdio: 'ignore' });
  const window = await titled('Первый — Vostrel');

  const second = spawn(copy.exe, [two], { env, stdio: 'ignore' });
  const ended = await Promise.race([waitExit(second), new Promise((r) => setTimeout(() => r('still running'), 20000))]);
  assert.deepEqual(ended, { code: 0, signal: null }, 'the second start ends at once');
  await titled('Второй — Vostrel');
  assert.equal(xdotool('getwindowname', window), 'Второй — Vostrel', 'in the window of the first start');
  assert.equal(visibleWindows('Vostrel$').length, 1);
});
