// The working copy's write in the real window, at a site's size and at ten
// times that: a change of both lists made and flushed as the page does it
// (core writes the unit and composes the file, the shell writes it through a
// temporary file, a flush to the disk and a rename), its median time at each
// size and their ratio. Read the ratio: the times are the machine's.
import { rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { windowMissing } from './real_window.mjs';
import { makeDevices, makeFormulas } from './site.mjs';
import { Driven, isolatedCopy, until } from '../tests/shell/program.mjs';

// The program started on a site file given on its command line (a site of
// this size is more than the web view's own store takes), once the page
// has taken it.
async function startedOn(devices, formulas) {
  const copy = isolatedCopy();
  const file = path.join(copy.dir, 'site.vostrel');
  writeFileSync(file, JSON.stringify({ format: 'vostrel-site', version: 1, name: 'Объект', devices, formulas,
    saved: '2026-12-01T09:00:00+03:00' }));
  const app = new Driven(copy);
  app.args = [file];
  await app.open();
  await until('the site taken', async () => (await app.run('return core.deviceCount()')) === devices.length, 120000);
  return {
    run: async (fn, arg, ms) => {
      await app.wd('POST', `/session/${app.sessionId}/timeouts`, { script: ms });
      return app.wd('POST', `/session/${app.sessionId}/execute/async`, {
        script: `const [arg, done] = arguments; (${fn})(arg).then(done, (e) => done({ failed: String(e) }));`,
        args: [arg] }, ms);
    },
    close: async () => {
      await app.close();
      // The program may still be writing its caches as it ends.
      for (let i = 0; i < 10; i += 1) {
        try {
          rmSync(copy.dir, { recursive: true, force: true });
          return;
        } catch {
          await new Promise((r) => setTimeout(r, 500));
        }
      }
    },
  };
}

const SIZES = [{ devices: 2000, formulas: 5000 }, { devices: 20000, formulas: 40000 }];
const REPS = Number(process.env.BENCH_REPS || 9);

// In the page: each repetition adds a formula (the site record changes with
// it) and undoes it, and times the flush of each from the store's writes to
// the shell's answer.
async function measure(reps) {
  const times = [];
  const flushed = async () => {
    const start = performance.now();
    core.flushStore();
    const text = core.workingCopyFile();
    if (text === null) throw new Error('no working copy to write: not in the program?');
    await window.__VOSTREL__.invoke('workcopy.write', { text });
    times.push(performance.now() - start);
    return text.length;
  };
  let size = 0;
  for (let i = 0; i < reps; i += 1) {
    core.addFormulas([`0110100${String(i % 100).padStart(3, '0')}010100=01101002050100`]);
    size = await flushed();
    core.undo();
    await flushed();
  }
  return { times, size };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const missing = windowMissing();
if (missing) {
  console.log(`working copy: skipped (${missing})`);
} else {
  const rows = [];
  for (const { devices, formulas } of SIZES) {
    const d = makeDevices(devices, 99);
    const app = await startedOn(d, makeFormulas(formulas, d, 7));
    try {
      const value = await app.run(measure, REPS, 600000);
      if (value.failed) throw new Error(value.failed);
      rows.push({ devices, formulas, ms: median(value.times), bytes: value.size });
    } finally {
      await app.close();
    }
  }
  console.log(`working copy write, median of ${2 * REPS} flushes (a formula added, then undone)`);
  for (const r of rows) console.log(`  ${r.devices} devices / ${r.formulas} formulas: ${r.ms.toFixed(1)} ms, file ${r.bytes} characters`);
  console.log(`  large/small: ${(rows[1].ms / rows[0].ms).toFixed(2)}`);
}
